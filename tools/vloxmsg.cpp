// vloxmsg: parse one message with libvloxmsg and show the result.
//
//   vloxmsg [--] TYPE [FILE]  TYPE is a message type number or the name of
//                             its payload record (6002 or weather_info); the
//                             message is read from FILE, or from standard
//                             input without one or for "-". "--" ends the
//                             options (before TYPE or before FILE).
//   vloxmsg --describe TYPE   the payload record of TYPE as the library
//                             reads it.
//   vloxmsg --schema TYPE     the JSON Schema of the message that the
//                             library reads for TYPE ("all": every type).
//   vloxmsg --check TYPE [FILE]
//                             where the message differs from what the
//                             library reads for TYPE, a line each.
//   vloxmsg --list            every registered message type.
//   vloxmsg --help, --version
//
// The library prints the dump or its failure lines; the tool then prints
// "result: N (meaning)". Exit status: 0 on success, 1 on a failure result
// (or --describe or --schema of a type the library does not read, or a
// --check that found something), 2 on a usage error,
// an unreadable input or a failed write to standard output ("vloxmsg: write
// error: REASON" on standard error).
//
// Parses go through the library the tool is linked with (the shared
// library, when it is built), so the tool runs exactly what an application
// gets. The tool uses no C++ runtime.
#include "contract.h"
#include "describe.h"
#include "json_reader.h"
#include "vloxmsg.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char usage_text[] =
    "usage: vloxmsg [--] TYPE [FILE]\n"
    "       vloxmsg --describe TYPE\n"
    "       vloxmsg --schema TYPE | all\n"
    "       vloxmsg --check TYPE [FILE]\n"
    "       vloxmsg --list\n"
    "       vloxmsg --help | --version\n"
    "\n"
    "Parses FILE (standard input without FILE or for \"-\") as a message of TYPE\n"
    "with libvloxmsg, which prints the record or the failure; then prints\n"
    "\"result: N (meaning)\". TYPE is a message type number (6002) or the name of\n"
    "its record (weather_info). \"--\" ends the options, so that TYPE or FILE may\n"
    "start with '-'.\n"
    "\n"
    "  --describe TYPE  the JSON keys that fill the record of TYPE, in the order\n"
    "                   the library reads them, with their kinds, nesting and\n"
    "                   rules (required, read only when, ...)\n"
    "  --schema TYPE    a JSON Schema (draft 2020-12) of the message that the\n"
    "                   library reads for TYPE: every key it reads with its kind\n"
    "                   and nesting, the keys without which the parse fails as\n"
    "                   required, other keys allowed; \"all\": one document with\n"
    "                   the schema of every type under $defs\n"
    "  --check TYPE [FILE]\n"
    "                   reads the message (standard input without FILE or for\n"
    "                   \"-\") and prints a line for each place where it differs\n"
    "                   from what the library reads: a key of another kind, a\n"
    "                   required key missing (with the result of the parse), a\n"
    "                   number read as another value, a key at another level, an\n"
    "                   announced count the library warns about; no dump\n"
    "  --list           the registered message types: number, record, family,\n"
    "                   what the message carries\n"
    "  --help           this text\n"
    "  --version        the version of vloxmsg\n"
    "\n"
    "Exit status: 0 success (--check: nothing found), 1 failure result (--check:\n"
    "something found), 2 usage error, unreadable input or failed write to\n"
    "standard output.\n";

int usage_error(const char *what, const char *arg) {
    if (what)
        std::fprintf(stderr, "vloxmsg: %s '%s'\n", what, arg);
    std::fputs("usage: vloxmsg [--] TYPE [FILE] | --describe TYPE | --schema TYPE|all |\n"
               "       --check TYPE [FILE] | --list | --help | --version\n",
               stderr);
    return 2;
}

// Ends a command that wrote to standard output: flushes it and turns a
// failed write (a full disk, a pipe whose reader is gone while SIGPIPE is
// ignored, a closed descriptor) into "vloxmsg: write error: REASON" and exit
// status 2. The reason is errno as the failed write left it (each command
// clears errno before its output): stdio writes a large block past its
// buffer directly, so after such a failure the flush may have nothing left
// to fail on.
int finish(int status) {
    int err = errno;
    if (std::fflush(stdout) != 0)
        err = errno;
    else if (!std::ferror(stdout))
        return status;
    std::fprintf(stderr, "vloxmsg: write error: %s\n",
                 err != 0 ? std::strerror(err) : "standard output failed");
    return 2;
}

// A type number (any 32-bit value: the library decides whether it knows
// it) or the name of a registered type's payload record.
bool parse_type(const char *arg, int32_t *type) {
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(arg, &end, 10);
    if (end != arg && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) {
        *type = static_cast<int32_t>(v);
        return true;
    }
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        if (std::strcmp(vlox_tool::rows[i].name, arg) == 0) {
            *type = vlox_tool::rows[i].type;
            return true;
        }
    }
    return false;
}

// Reads the whole stream into a NUL-terminated heap block. On failure
// returns null with errno set (ENOMEM when the block cannot grow).
char *read_all(std::FILE *f) {
    size_t cap = 65536, len = 0;
    char *buf = static_cast<char *>(std::malloc(cap));
    if (!buf)
        return nullptr;
    for (;;) {
        if (cap - len < 2) {
            char *grown =
                cap <= SIZE_MAX / 2 ? static_cast<char *>(std::realloc(buf, cap * 2)) : nullptr;
            if (!grown) {
                std::free(buf);
                errno = ENOMEM;
                return nullptr;
            }
            buf = grown;
            cap *= 2;
        }
        size_t n = std::fread(buf + len, 1, cap - 1 - len, f);
        len += n;
        if (n == 0) {
            if (std::ferror(f)) {
                int err = errno;
                std::free(buf);
                errno = err;
                return nullptr;
            }
            break;
        }
    }
    buf[len] = '\0';
    return buf;
}

int list_types() {
    errno = 0;
    for (int32_t i = 0; i < vlox_tool::row_cnt; i++) {
        const vlox_tool::row &r = vlox_tool::rows[i];
        std::printf("%d\t%s\t%s\t%s\n", r.type, r.name, r.family, r.what);
    }
    return finish(0);
}

// The row of a registered type for the options that work from the
// descriptions; 2 for a TYPE that is neither a number nor a record's name,
// 1 (with the reason on standard error) for a type the library does not
// read, else 0.
int registered_row(const char *arg, const vlox_tool::row **r) {
    int32_t type = 0;
    if (!parse_type(arg, &type))
        return usage_error("unknown message type", arg);
    *r = vlox_tool::find_row(type);
    if (!*r) {
        std::fprintf(stderr, "vloxmsg: message type %d is not read by this library\n", type);
        return 1;
    }
    return 0;
}

int describe(const char *arg) {
    const vlox_tool::row *r = nullptr;
    if (int status = registered_row(arg, &r))
        return status;
    errno = 0;
    vlox_tool::describe_row(stdout, *r);
    return finish(0);
}

int schema(const char *arg) {
    errno = 0;
    if (std::strcmp(arg, "all") == 0) {
        vlox_tool::write_all_schemas(stdout);
        return finish(0);
    }
    const vlox_tool::row *r = nullptr;
    if (int status = registered_row(arg, &r))
        return status;
    vlox_tool::write_schema(stdout, *r);
    return finish(0);
}

// The message text from FILE, or from standard input without one or for
// "-"; null after the reason is printed.
char *read_message(const char *path) {
    char *text = nullptr;
    if (!path || std::strcmp(path, "-") == 0) {
        text = read_all(stdin);
        if (!text)
            std::fprintf(stderr, "vloxmsg: cannot read standard input: %s\n", std::strerror(errno));
        return text;
    }
    std::FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "vloxmsg: cannot open '%s': %s\n", path, std::strerror(errno));
        return nullptr;
    }
    text = read_all(f);
    int err = errno;
    std::fclose(f);
    if (!text)
        std::fprintf(stderr, "vloxmsg: cannot read '%s': %s\n", path, std::strerror(err));
    return text;
}

// Whether the library takes the text for JSON: it parses every text before
// it looks its type up, so for a type that it does not read it gives -1 for
// JSON and -3 for a text that is not (-2 when the heap is exhausted). The
// report it prints for the latter is kept off the tool's output.
int32_t library_verdict(const char *text) {
    int32_t unread = INT32_MIN;
    while (vlox_tool::find_row(unread))
        unread++;
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    int null_out = open("/dev/null", O_WRONLY);
    bool silenced = saved >= 0 && null_out >= 0 && dup2(null_out, STDOUT_FILENO) >= 0;
    vlox_json_msg *msg = nullptr;
    int32_t rc = vlox_parse_json_msg(text, &msg, unread);
    vlox_delete_json_msg(msg);
    std::fflush(stdout);
    if (silenced)
        dup2(saved, STDOUT_FILENO);
    if (saved >= 0)
        close(saved);
    if (null_out >= 0)
        close(null_out);
    return rc;
}

int check(const char *type_arg, const char *path) {
    const vlox_tool::row *r = nullptr;
    if (int status = registered_row(type_arg, &r))
        return status;
    char *text = read_message(path);
    if (!text)
        return 2;
    int32_t verdict = library_verdict(text);
    if (verdict == VLOX_ERR_NOMEM) {
        std::free(text);
        std::fputs("vloxmsg: out of memory\n", stderr);
        return 2;
    }
    if (verdict == VLOX_ERR_PARSE) {
        std::free(text);
        errno = 0;
        std::printf("(root): not JSON, the parse fails with %d\n", VLOX_ERR_PARSE);
        return finish(1);
    }
    // The document's texts point into the message text.
    char reason[200] = "";
    vlox_tool::json_doc *doc = vlox_tool::json_read(text, reason, sizeof reason);
    if (!doc) {
        std::free(text);
        std::fprintf(stderr, "vloxmsg: cannot read the message: %s\n", reason);
        return 2;
    }
    errno = 0;
    int found = vlox_tool::check_message(stdout, *r, vlox_tool::json_root(doc));
    vlox_tool::json_free(doc);
    std::free(text);
    if (found < 0) {
        std::fputs("vloxmsg: out of memory\n", stderr);
        return 2;
    }
    return finish(found > 0 ? 1 : 0);
}

int parse(const char *type_arg, const char *path) {
    int32_t type = 0;
    if (!parse_type(type_arg, &type))
        return usage_error("unknown message type", type_arg);

    char *text = read_message(path);
    if (!text)
        return 2;

    vlox_json_msg *msg = nullptr;
    errno = 0;
    int32_t rc = vlox_parse_json_msg(text, &msg, type);
    std::printf("result: %d (%s)\n", rc, vlox_result_text(rc));
    int err = errno;
    std::free(text);
    vlox_delete_json_msg(msg);
    errno = err;
    return finish(rc == VLOX_OK ? 0 : 1);
}

// An argument that starts with '-' is an option, except "-" itself and a
// negative type number.
bool is_option(const char *arg) {
    int32_t type;
    return arg[0] == '-' && arg[1] != '\0' && !parse_type(arg, &type);
}

bool is_end_of_options(const char *arg) {
    return std::strcmp(arg, "--") == 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return usage_error(nullptr, nullptr);
    const char *first = argv[1];
    // vloxmsg -- TYPE [FILE]: no option follows.
    if (is_end_of_options(first)) {
        if (argc < 3 || argc > 4)
            return usage_error(nullptr, nullptr);
        return parse(argv[2], argc == 4 ? argv[3] : nullptr);
    }
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        if (argc != 2)
            return usage_error(nullptr, nullptr);
        errno = 0;
        std::fputs(usage_text, stdout);
        return finish(0);
    }
    if (std::strcmp(first, "--version") == 0) {
        if (argc != 2)
            return usage_error(nullptr, nullptr);
        errno = 0;
        std::printf("vloxmsg %s\n", VLOXMSG_VERSION);
        return finish(0);
    }
    if (std::strcmp(first, "--list") == 0)
        return argc == 2 ? list_types() : usage_error(nullptr, nullptr);
    if (std::strcmp(first, "--describe") == 0)
        return argc == 3 ? describe(argv[2]) : usage_error(nullptr, nullptr);
    if (std::strcmp(first, "--schema") == 0)
        return argc == 3 ? schema(argv[2]) : usage_error(nullptr, nullptr);
    if (std::strcmp(first, "--check") == 0)
        return argc == 3 || argc == 4 ? check(argv[2], argc == 4 ? argv[3] : nullptr)
                                      : usage_error(nullptr, nullptr);
    if (is_option(first))
        return usage_error("unknown option", first);
    // vloxmsg TYPE -- [FILE]
    if (argc >= 3 && is_end_of_options(argv[2])) {
        if (argc > 4)
            return usage_error(nullptr, nullptr);
        return parse(first, argc == 4 ? argv[3] : nullptr);
    }
    if (argc > 3 || (argc == 3 && is_option(argv[2])))
        return usage_error(nullptr, nullptr);
    return parse(first, argc == 3 ? argv[2] : nullptr);
}
