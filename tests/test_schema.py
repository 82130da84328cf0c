#!/usr/bin/env python3
"""The schemas of vloxmsg --schema, checked with Python's jsonschema:

- the document of --schema all is a valid draft 2020-12 schema with an
  $id, rejects every value itself (a message does not name its type), and
  holds the schema of every registered type under $defs, each its own
  anchor: the sample of a type validates against {"$ref": "ID#NAME"};
- the schema of every type (--schema TYPE) is valid, is its $defs entry
  (with an $id of its own), and its sample validates against it;
- each case of tests/contract_cases.json fails validation at the path it
  names ("schema"), or validates where it names none (null);
- every changed message (each place of every sample in other kinds, null
  included, left out, sent twice, moved to the top level and into a new
  object, numbers and texts in other forms, the message wrapped) that the
  schema accepts, but where vloxmsg --check finds that the record does not
  hold what was sent, has a finding of a kind that the schema says it
  cannot state (its "$comment"; tests/test_contract.cpp shows that the
  check is silent exactly when the record holds what was sent);
- the first value of each place of every sample, in another kind, fails
  validation at its path exactly when --check has a finding there.

The checks go through vloxmsg --check --format=json with many files at a
time.

  test_schema.py TOOL EXAMPLES_DIR CASES_FILE
"""

import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

failures = []


def fail(what):
    failures.append(what)
    print("FAIL " + what)


def tool(args, stdin=None):
    p = subprocess.run([TOOL] + args, input=stdin, capture_output=True, check=False)
    return p.returncode, p.stdout.decode(), p.stderr.decode()


# A message as sent: objects as lists of members (a key may stand twice),
# numbers as written.
class Obj(list):
    pass


class Num(str):
    pass


def load_sent(text):
    return json.loads(text, object_pairs_hook=lambda pairs: Obj(list(p) for p in pairs),
                      parse_int=Num, parse_float=Num)


def write(v):
    if isinstance(v, Obj):
        return "{" + ",".join(json.dumps(k) + ":" + write(x) for k, x in v) + "}"
    if isinstance(v, list):
        return "[" + ",".join(write(x) for x in v) + "]"
    if isinstance(v, Num):
        return str(v)
    return json.dumps(v)


def copy(v):
    if isinstance(v, Obj):
        return Obj([k, copy(x)] for k, x in v)
    if isinstance(v, list):
        return [copy(x) for x in v]
    return v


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


def places(v, at=()):
    """Every place below `v`: (path of indexes, value); a member's index is
    its place among the members."""
    items = enumerate(v) if isinstance(v, list) else []
    for i, x in items:
        value = x[1] if isinstance(v, Obj) else x
        yield at + (i,), value
        yield from places(value, at + (i,))


def at(v, where):
    for i in where:
        v = v[i][1] if isinstance(v, Obj) else v[i]
    return v


def key_path(v, where):
    parts = []
    for i in where:
        if isinstance(v, Obj):
            parts.append(v[i][0])
            v = v[i][1]
        else:
            parts.append(i)
            v = v[i]
    return path_text(parts)


def replaced(sample, where, value):
    m = copy(sample)
    if not where:
        return value
    holder = at(m, where[:-1])
    if isinstance(holder, Obj):
        holder[where[-1]][1] = value
    else:
        holder[where[-1]] = value
    return m


def changes(sample):
    """The changed messages of a sample: (what, message)."""
    for where, v in places(sample):
        path = key_path(sample, where)
        holder = at(sample, where[:-1])
        for other in ("7", Num("7"), Obj(), [], True, None):
            if type(other) is not type(v):
                yield "%s as %s" % (path, write(other)), replaced(sample, where, other)
        m = copy(sample)
        del at(m, where[:-1])[where[-1]]
        yield path + " left out", m
        if isinstance(v, Num):
            for form in ("-0", "-0.0", "1.0", v + ".0", "1e2", v + ".5", "105", "4294967296",
                         "9223372036854775808"):
                yield "%s as %s" % (path, form), replaced(sample, where, Num(form))
        if isinstance(v, str) and not isinstance(v, Num):
            for form in ("", v + "\u0000x", v + "\ud800", "\udc00", v + "\U0001f600", " 3"):
                yield "%s as %r" % (path, form), replaced(sample, where, form)
        if isinstance(holder, Obj):
            key = holder[where[-1]][0]
            for second in (copy(v), "7" if not isinstance(v, str) else v + "x"):
                m = copy(sample)
                at(m, where[:-1]).insert(where[-1] + 1, [key, second])
                yield path + " sent twice", m
            if len(where) > 1 and key not in (k for k, _ in sample):
                m = copy(sample)
                member = at(m, where[:-1]).pop(where[-1])
                m.append(member)
                yield path + " moved to the top level", m
            m = copy(sample)
            h = at(m, where[:-1])
            h[where[-1]] = ["meta", Obj([h[where[-1]]])]
            yield path + " moved into a new object", m
    yield "the message wrapped", Obj([["data", copy(sample)]])
    yield "the message in an array", [copy(sample)]


def check_files(type_number, texts, tmp):
    """--check --format=json of each text: the findings of each, by index."""
    names = []
    for i, text in enumerate(texts):
        name = os.path.join(tmp, "%d.json" % i)
        with open(name, "w", encoding="utf-8", errors="surrogatepass") as f:
            f.write(text)
        names.append(name)
    found = [[] for _ in texts]
    for start in range(0, len(names), 1000):
        rc, out, err = tool(["--check", "--format=json", str(type_number)] +
                            names[start:start + 1000])
        if rc not in (0, 1) or err:
            fail("--check %s: exit status %d: %s" % (type_number, rc, err))
        for line in out.splitlines():
            finding = json.loads(line)
            found[int(os.path.basename(finding["file"]).split(".")[0])].append(finding)
    return found


def main():
    # The document of every type, and each type's own.
    rc, out, err = tool(["--schema", "all"])
    if rc != 0:
        fail("--schema all: exit status %d: %s" % (rc, err))
        return
    everything = json.loads(out)
    jsonschema.Draft202012Validator.check_schema(everything)
    doc_id = everything.get("$id", "")
    if not doc_id.startswith("urn:vloxmsg:"):
        fail("--schema all: $id %r" % doc_id)
    whole = jsonschema.Draft202012Validator(everything)
    for value in (42, {}, {"anything": 1}, None, []):
        if whole.is_valid(value):
            fail("--schema all accepts %r" % (value,))
    resolver = jsonschema.RefResolver.from_schema(everything)
    rc, out, _ = tool(["--list"])
    rows = [line.split("\t") for line in out.splitlines()]
    if sorted(everything["$defs"]) != sorted(r[1] for r in rows):
        fail("--schema all: $defs are not the registered types")
    schemas, by_ref = {}, {}
    for number, name, _, _ in rows:
        rc, out, err = tool(["--schema", number])
        if rc != 0:
            fail("--schema %s: exit status %d: %s" % (number, rc, err))
            continue
        schema = json.loads(out)
        jsonschema.Draft202012Validator.check_schema(schema)
        if schema.pop("$schema", None) != jsonschema.Draft202012Validator.META_SCHEMA["$id"]:
            fail("--schema %s: not a draft 2020-12 schema" % number)
        if schema.pop("$id", None) != doc_id + ":" + name:
            fail("--schema %s: not its own $id" % number)
        if schema != everything["$defs"][name]:
            fail("--schema %s: not its $defs entry of --schema all" % number)
        if schema.get("$anchor") != name:
            fail("--schema %s: anchor %r" % (number, schema.get("$anchor")))
        if not schema["title"].startswith(number + " " + name):
            fail("--schema %s: title %r" % (number, schema["title"]))
        schemas[int(number)] = jsonschema.Draft202012Validator(schema)
        by_ref[int(number)] = jsonschema.Draft202012Validator(
            {"$ref": doc_id + "#" + name}, resolver=resolver)
        if not schema.get("$comment", "").startswith("vloxmsg --check kinds not stated here: "):
            fail("--schema %s: $comment %r" % (number, schema.get("$comment")))

    samples, sent_samples = {}, {}
    for name in sorted(os.listdir(EXAMPLES)):
        if name.endswith(".json"):
            with open(os.path.join(EXAMPLES, name), encoding="utf-8") as f:
                text = f.read()
            samples[int(name.split("_")[0])] = json.loads(text)
            sent_samples[int(name.split("_")[0])] = load_sent(text)
    if sorted(samples) != sorted(schemas):
        fail("the samples are not those of the registered types")
    for number, message in sorted(samples.items()):
        paths = error_paths(schemas[number], message)
        if paths:
            fail("sample %d does not validate: at %s" % (number, sorted(paths)))
        try:
            valid = by_ref[number].is_valid(message)
        except jsonschema.exceptions.RefResolutionError as e:
            valid = False
            print(e)
        if not valid:
            fail("sample %d does not validate against {\"$ref\": \"%s\"}" %
                 (number, by_ref[number].schema["$ref"]))

    with open(CASES, encoding="utf-8") as f:
        cases = json.load(f)
    n_cases = 0
    for case in cases:
        if "schema" not in case:
            continue
        n_cases += 1
        number = case["type"]
        message = copy(sent_samples[number])
        if "text" in case:
            message = load_sent(case["text"])
        elif "set" in case:
            where = place_of(message, case["set"])
            message = replaced(message, where, load_sent(json.dumps(case["to"])))
        elif "remove" in case:
            where = place_of(message, case["remove"])
            del at(message, where[:-1])[where[-1]]
        elif "move" in case:
            where = place_of(message, case["move"])
            member = at(message, where[:-1]).pop(where[-1])
            to = path_parts(case["to_path"])
            object_at(message, to[:-1]).append([to[-1], member[1]])
        elif "add" in case:
            to = path_parts(case["add"])
            object_at(message, to[:-1]).append([to[-1], load_sent(json.dumps(case["to"]))])
        elif "wrap" in case:
            message = Obj([[case["wrap"], message]])
        paths = error_paths(schemas[number], json.loads(write(message)))
        what = "%d, %s" % (number, case["why"])
        if case["schema"] is None:
            if paths:
                fail("%s: fails validation at %s" % (what, sorted(paths)))
        elif case["schema"] not in paths:
            fail("%s: does not fail validation at %r (at %s)" %
                 (what, case["schema"], sorted(paths)))

    n_changed = n_valid_differing = 0
    n_other_kind = 0
    with tempfile.TemporaryDirectory() as tmp:
        for number, sample in sorted(sent_samples.items()):
            comment = schemas[number].schema.get("$comment", ":")
            stated_not = set(k.strip() for k in comment.split(":")[1].split(",") if k.strip())
            listed = list(changes(sample))
            texts = [write(m) for _, m in listed]
            found = check_files(number, texts, tmp)
            for (what, _), text, findings in zip(listed, texts, found):
                n_changed += 1
                if not findings or not schemas[number].is_valid(json.loads(text)):
                    continue
                n_valid_differing += 1
                kinds = set(f["kind"] for f in findings)
                if not kinds & stated_not:
                    fail("%d, %s: schema-valid, but --check finds %s, which the schema does "
                         "not say it cannot state" % (number, what,
                                                      [f["path"] + ": " + f["message"]
                                                       for f in findings]))
            # The first value of each place in another kind, at its path.
            seen, listed = set(), []
            for where, v in places(sample):
                pattern = re.sub(r"\[\d+\]", "[]", key_path(sample, where))
                if pattern in seen:
                    continue
                seen.add(pattern)
                other = (Num("7") if isinstance(v, str) and not isinstance(v, Num) else
                         [] if isinstance(v, Obj) else Obj() if isinstance(v, list) else "7")
                listed.append((key_path(sample, where), replaced(sample, where, other)))
            texts = [write(m) for _, m in listed]
            found = check_files(number, texts, tmp)
            for (path, _), text, findings in zip(listed, texts, found):
                n_other_kind += 1
                rejected = path in error_paths(schemas[number], json.loads(text))
                at_path = path in set(f["path"] for f in findings)
                if rejected != at_path:
                    fail("%d, %s in another kind: %s by the schema, %s by --check" %
                         (number, path, "rejected" if rejected else "accepted",
                          "a finding" if at_path else "none"))
    print("%d schemas, %d samples, %d cases, %d changed messages (%d schema-valid with a "
          "finding), %d values in another kind" %
          (len(schemas), len(samples), n_cases, n_changed, n_valid_differing, n_other_kind))


def object_at(message, parts):
    """The object at the path's parts, made (empty) where the message has
    no member of a key."""
    v = message
    for part in parts:
        if isinstance(part, int):
            v = v[part]
            continue
        keys = [k for k, _ in v]
        if part not in keys:
            v.append([part, Obj()])
            keys.append(part)
        v = v[keys.index(part)][1]
    return v


def place_of(message, path):
    """The indexes of a path of the check's form in a message as sent."""
    where, v = [], message
    for part in path_parts(path):
        if isinstance(part, int):
            where.append(part)
            v = v[part]
        else:
            i = [k for k, _ in v].index(part)
            where.append(i)
            v = v[i][1]
    return tuple(where)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    TOOL, EXAMPLES, CASES = sys.argv[1:]
    main()
    if failures:
        sys.exit("%d failures" % len(failures))
