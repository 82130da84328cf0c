#!/usr/bin/env python3
"""The schemas of vloxmsg --schema, checked with Python's jsonschema:

- the document of --schema all and the schema of every type are valid
  draft 2020-12 schemas, the latter the former's $defs entries, one per
  registered type;
- the sample of every type (examples/) validates against its schema;
- each case of tests/contract_cases.json fails validation at the path it
  names ("schema"), or validates where it names none (a count that the
  library warns about, a key at another level, a report that is no
  failure: nothing a schema can state, or that makes a key required);
- every value of every sample in another kind (the first value of each
  place of a sample, as tests/test_contract.cpp changes them all) fails
  validation at its path exactly when vloxmsg --check reports a finding
  there.

  test_schema.py TOOL EXAMPLES_DIR CASES_FILE
"""

import json
import os
import re
import subprocess
import sys

import jsonschema

failures = []


def fail(what):
    failures.append(what)
    print("FAIL " + what)


def tool(args, stdin=None):
    p = subprocess.run([TOOL] + args, input=stdin, capture_output=True, check=False)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


def path_text(parts):
    """A path as vloxmsg --check prints it: keys joined by '/', [N] for an
    element; empty for the root."""
    out = ""
    for p in parts:
        if isinstance(p, int):
            out += "[%d]" % p
        else:
            out += ("/" if out else "") + p
    return out


def path_parts(text):
    return [int(x[1:-1]) if x.startswith("[") else x
            for x in re.findall(r"\[\d+\]|[^/\[\]]+", text)]


def error_paths(validator, message):
    """The instance paths of every error, those inside anyOf and the like
    included."""
    paths = set()
    stack = list(validator.iter_errors(message))
    while stack:
        e = stack.pop()
        paths.add(path_text(e.absolute_path))
        stack.extend(e.context)
    return paths


def finding_paths(type_number, message):
    rc, out, err = tool(["--check", str(type_number)],
                        json.dumps(message, ensure_ascii=False).encode())
    if rc not in (0, 1) or err:
        fail("--check %s: exit status %d: %s" % (type_number, rc, err))
    paths = set()
    for line in out.splitlines():
        p = line.split(": ", 1)[0]
        paths.add("" if p == "(root)" else p)
    return paths


def mutated(message, path, how, arg=None):
    parts = path_parts(path)
    if not parts:
        return arg
    holder = message
    for p in parts[:-1]:
        holder = holder[p]
    if how == "set":
        holder[parts[-1]] = arg
    elif how == "remove":
        del holder[parts[-1]]
    else:  # move
        value = holder.pop(parts[-1])
        to = path_parts(arg)
        dest = message
        for p in to[:-1]:
            dest = dest[p]
        dest[to[-1]] = value
    return message


def other_kind(value):
    """As test_contract.cpp changes a value: a string to 7, a number to "7",
    an object to [], an array to {}, true, false and null to "7"."""
    if isinstance(value, str):
        return 7
    if isinstance(value, dict):
        return []
    if isinstance(value, list):
        return {}
    return "7"


def places(value, parts, pattern, seen):
    """The first value of each place (indexes left out) below `value`."""
    for key, v in (enumerate(value) if isinstance(value, list) else
                   value.items() if isinstance(value, dict) else []):
        p = pattern + ("[]" if isinstance(key, int) else "/" + key)
        if p not in seen:
            seen.add(p)
            yield parts + [key], v
        yield from places(v, parts + [key], p, seen)


def main():
    # The document of every type, and each type's own.
    rc, out, err = tool(["--schema", "all"])
    if rc != 0:
        fail("--schema all: exit status %d: %s" % (rc, err))
        return
    everything = json.loads(out)
    jsonschema.Draft202012Validator.check_schema(everything)
    rc, out, _ = tool(["--list"])
    rows = [line.split("\t") for line in out.splitlines()]
    if sorted(everything["$defs"]) != sorted(r[1] for r in rows):
        fail("--schema all: $defs are not the registered types")
    schemas = {}
    for number, name, _, _ in rows:
        rc, out, err = tool(["--schema", number])
        if rc != 0:
            fail("--schema %s: exit status %d: %s" % (number, rc, err))
            continue
        schema = json.loads(out)
        jsonschema.Draft202012Validator.check_schema(schema)
        if schema.pop("$schema") != jsonschema.Draft202012Validator.META_SCHEMA["$id"]:
            fail("--schema %s: not a draft 2020-12 schema" % number)
        if schema != everything["$defs"][name]:
            fail("--schema %s: not its $defs entry of --schema all" % number)
        if not schema["title"].startswith(number + " " + name):
            fail("--schema %s: title %r" % (number, schema["title"]))
        schemas[int(number)] = jsonschema.Draft202012Validator(schema)

    samples = {}
    for name in sorted(os.listdir(EXAMPLES)):
        if name.endswith(".json"):
            with open(os.path.join(EXAMPLES, name), encoding="utf-8") as f:
                samples[int(name.split("_")[0])] = json.load(f)
    if sorted(samples) != sorted(schemas):
        fail("the samples are not those of the registered types")
    for number, message in sorted(samples.items()):
        paths = error_paths(schemas[number], message)
        if paths:
            fail("sample %d does not validate: at %s" % (number, sorted(paths)))

    with open(CASES, encoding="utf-8") as f:
        cases = json.load(f)
    for case in cases:
        number = case["type"]
        message = json.loads(json.dumps(samples[number]))
        if "set" in case:
            message = mutated(message, case["set"], "set", case["to"])
        elif "remove" in case:
            message = mutated(message, case["remove"], "remove")
        else:
            message = mutated(message, case["move"], "move", case["to_path"])
        paths = error_paths(schemas[number], message)
        what = "%d, %s" % (number, case["why"])
        if case["schema"] is None:
            if paths:
                fail("%s: fails validation at %s" % (what, sorted(paths)))
        elif case["schema"] not in paths:
            fail("%s: does not fail validation at %r (at %s)" %
                 (what, case["schema"], sorted(paths)))

    mutations = 0
    for number, sample in sorted(samples.items()):
        for parts, value in places(sample, [], "", set()):
            path = path_text(parts)
            message = mutated(json.loads(json.dumps(sample)), path, "set", other_kind(value))
            rejected = path in error_paths(schemas[number], message)
            found = path in finding_paths(number, message)
            mutations += 1
            if rejected != found:
                fail("%d, %s in another kind: %s by the schema, %s by --check" %
                     (number, path, "rejected" if rejected else "accepted",
                      "a finding" if found else "none"))
    print("%d schemas, %d samples, %d cases, %d values in another kind" %
          (len(schemas), len(samples), len(cases), mutations))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    TOOL, EXAMPLES, CASES = sys.argv[1:]
    main()
    if failures:
        sys.exit("%d failures" % len(failures))
