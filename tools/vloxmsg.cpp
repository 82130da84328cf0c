// vloxmsg: parse a message with libvloxmsg and show the result, or state
// what the library reads (--describe, --schema) and check messages against
// it (--check). The man page (vloxmsg.1.in) describes every option; the
// summary of --help below lists the same options (tests/tool_cli.cmake
// compares the two and runs each), and the command line accepts what that
// summary's table lists.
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

int usage_error(const char *what, const char *arg) {
    if (what)
        std::fprintf(stderr, "vloxmsg: %s '%s'\n", what, arg);
    std::fputs("usage: vloxmsg [--] TYPE [FILE] | --describe TYPE | --schema TYPE|all |\n"
               "       --check [--unread] [--format=text|json] [--] TYPE [FILE]... |\n"
               "       --list | --help | --version\n",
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

// Reads the whole stream into a NUL-terminated heap block of `*size`
// bytes (NULs in the stream included). On failure returns null with errno
// set (ENOMEM when the block cannot grow).
char *read_all(std::FILE *f, size_t *size) {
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
    *size = len;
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

// The message text from FILE, or from standard input for "-", and its size;
// null after the reason is printed.
char *read_message(const char *path, size_t *size) {
    char *text = nullptr;
    if (std::strcmp(path, "-") == 0) {
        text = read_all(stdin, size);
        if (!text)
            std::fprintf(stderr, "vloxmsg: cannot read standard input: %s\n", std::strerror(errno));
        return text;
    }
    std::FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "vloxmsg: cannot open '%s': %s\n", path, std::strerror(errno));
        return nullptr;
    }
    text = read_all(f, size);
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

// Whether the text holds nothing but the blanks of YAJL's lexer.
bool is_blank_text(const char *text, size_t len) {
    for (size_t i = 0; i < len; i++) {
        if (!std::strchr(" \t\n\r\v\f", text[i]) || text[i] == '\0')
            return false;
    }
    return true;
}

// How --check reports.
struct check_run {
    int32_t type;
    const vlox_tool::row *row; // null for a type the library does not read
    vlox_tool::check_options options;
    vlox_tool::output_format format = vlox_tool::output_format::text;
    bool name_files; // every text line starts with the file's name
};

// Checks one message: 0 when nothing is found, 1 when something is, 2 when
// it cannot be read (the reason is on standard error).
int check_file(const check_run &run, const char *path) {
    size_t size = 0;
    char *text = read_message(path, &size);
    if (!text)
        return 2;
    vlox_tool::finding_list list;
    // The library's text ends at the first NUL byte.
    const void *nul = std::memchr(text, '\0', size);
    const size_t len = nul ? static_cast<size_t>(static_cast<const char *>(nul) - text) : size;
    if (nul) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "a NUL byte at offset %zu, where the library's text ends (what follows is "
                      "not read)",
                      len);
        list.add(vlox_tool::finding_kind::nul_byte, {}, vlox_tool::view_of(message), nullptr, 0,
                 vlox_tool::view_of("the text up to the NUL byte"));
    }
    char message[160];
    int status = 0;
    if (is_blank_text(text, len)) {
        list.result = VLOX_ERR_PARSE;
        std::snprintf(message, sizeof message, "empty input, the parse fails with %d",
                      VLOX_ERR_PARSE);
        list.add(vlox_tool::finding_kind::empty_input, {}, vlox_tool::view_of(message), nullptr, 0,
                 vlox_tool::view_of("none: the parse fails"));
    } else if (int32_t verdict = library_verdict(text); verdict == VLOX_ERR_NOMEM) {
        std::fputs("vloxmsg: out of memory\n", stderr);
        status = 2;
    } else if (verdict == VLOX_ERR_PARSE) {
        list.result = VLOX_ERR_PARSE;
        std::snprintf(message, sizeof message, "not JSON, the parse fails with %d", VLOX_ERR_PARSE);
        list.add(vlox_tool::finding_kind::not_json, {}, vlox_tool::view_of(message), nullptr, 0,
                 vlox_tool::view_of("none: the parse fails"));
    } else if (!run.row) {
        list.result = VLOX_ERR_NO_TYPE;
        std::snprintf(message, sizeof message,
                      "message type %d is not read by this library, the parse gives %d", run.type,
                      VLOX_ERR_NO_TYPE);
        list.add(vlox_tool::finding_kind::unknown_type, {}, vlox_tool::view_of(message), nullptr, 0,
                 vlox_tool::view_of("none: the parse gives no record"));
    } else {
        // The document's texts point into the message text.
        char reason[200] = "";
        vlox_tool::json_doc *doc = vlox_tool::json_read(text, reason, sizeof reason);
        if (!doc) {
            std::fprintf(stderr, "vloxmsg: cannot read the message %s: %s\n", path, reason);
            status = 2;
        } else if (!vlox_tool::check_message(list, *run.row, vlox_tool::json_root(doc),
                                             run.options)) {
            std::fputs("vloxmsg: out of memory\n", stderr);
            status = 2;
        }
        vlox_tool::json_free(doc);
    }
    if (status == 0) {
        const bool named = run.name_files || run.format == vlox_tool::output_format::json;
        vlox_tool::write_findings(stdout, list, named ? path : nullptr, run.format);
        status = list.size() > 0 ? 1 : 0;
    }
    std::free(text);
    return status;
}

// vloxmsg --check [OPTION]... [--] TYPE [FILE]...: the arguments after
// --check.
int check(int argc, char **argv) {
    check_run run{};
    int at = 0;
    for (; at < argc && argv[at][0] == '-' && argv[at][1] == '-'; at++) {
        if (std::strcmp(argv[at], "--") == 0) {
            at++;
            break;
        }
        if (std::strcmp(argv[at], "--unread") == 0)
            run.options.unread = true;
        else if (std::strcmp(argv[at], "--format=text") == 0)
            run.format = vlox_tool::output_format::text;
        else if (std::strcmp(argv[at], "--format=json") == 0)
            run.format = vlox_tool::output_format::json;
        else
            return usage_error("unknown option", argv[at]);
    }
    if (at == argc)
        return usage_error(nullptr, nullptr);
    if (!parse_type(argv[at], &run.type))
        return usage_error("unknown message type", argv[at]);
    run.row = vlox_tool::find_row(run.type);
    char stdin_name[] = "-";
    char *standard_input[] = {stdin_name};
    char **files = at + 1 < argc ? argv + at + 1 : standard_input;
    const int n_files = at + 1 < argc ? argc - at - 1 : 1;
    run.name_files = n_files > 1;
    int status = 0;
    errno = 0;
    for (int i = 0; i < n_files; i++) {
        int s = check_file(run, files[i]);
        status = s == 2 || status == 2 ? 2 : s > status ? s : status;
        // A failed write shows at once: the files after it are not checked.
        if (std::ferror(stdout))
            break;
    }
    return finish(status);
}

int parse(const char *type_arg, const char *path) {
    int32_t type = 0;
    if (!parse_type(type_arg, &type))
        return usage_error("unknown message type", type_arg);

    size_t size = 0;
    char *text = read_message(path ? path : "-", &size);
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

int list_command(int argc, char **) {
    return argc == 0 ? list_types() : usage_error(nullptr, nullptr);
}

int describe_command(int argc, char **argv) {
    return argc == 1 ? describe(argv[0]) : usage_error(nullptr, nullptr);
}

int schema_command(int argc, char **argv) {
    return argc == 1 ? schema(argv[0]) : usage_error(nullptr, nullptr);
}

int version_command(int argc, char **) {
    if (argc != 0)
        return usage_error(nullptr, nullptr);
    errno = 0;
    std::printf("vloxmsg %s\n", VLOXMSG_VERSION);
    return finish(0);
}

// The options, each with its arguments and what it does in a line: the
// summary of --help, and (with the handlers in main) what the command line
// accepts. The man page says the rest.
struct option_line {
    const char *name;
    const char *args;
    const char *what;
    // The command, given the arguments after the option; null for an
    // option of --check (given after it) and for "--".
    int (*run)(int argc, char **argv);
};

int help_command(int argc, char **argv);

const option_line option_lines[] = {
    {"--describe", "TYPE", "the JSON keys of TYPE's record, with their rules", describe_command},
    {"--schema", "TYPE|all", "a JSON Schema of the message that the library reads", schema_command},
    {"--check", "[OPTION]... TYPE [FILE]...",
     "where the record would not hold what a message sends", check},
    {"--unread", "", "also every key that the library does not read", nullptr},
    {"--format", "=text|json", "text lines, or one JSON object per finding", nullptr},
    {"--list", "", "the registered message types", list_command},
    {"--help", ", -h", "this summary", help_command},
    {"--version", "", "the version of vloxmsg", version_command},
    {"--", "", "ends the options: TYPE, FILE may start with '-'", nullptr},
};

int help_command(int argc, char **) {
    if (argc != 0)
        return usage_error(nullptr, nullptr);
    errno = 0;
    std::fputs("usage: vloxmsg [--] TYPE [FILE]\n"
               "       vloxmsg --describe TYPE | --schema TYPE|all\n"
               "       vloxmsg --check [--unread] [--format=text|json] [--] TYPE [FILE]...\n"
               "       vloxmsg --list | --help | --version\n"
               "\n"
               "Parses FILE (standard input without FILE or for \"-\") as a message of TYPE\n"
               "with libvloxmsg, which prints the record or the failure; then prints\n"
               "\"result: N (meaning)\". TYPE is a message type number (6002) or the name\n"
               "of its record (weather_info).\n"
               "\n"
               "Options:\n",
               stdout);
    for (const option_line &o : option_lines) {
        char head[64];
        const bool of_check = !o.run && std::strcmp(o.name, "--") != 0;
        std::snprintf(head, sizeof head, "%s%s%s%s", of_check ? "  " : "", o.name,
                      *o.args && *o.args != '=' && *o.args != ',' ? " " : "", o.args);
        // The description beside the option, or below it when the option
        // is too wide.
        if (std::strlen(head) <= 24)
            std::printf("  %-24s  %s\n", head, o.what);
        else
            std::printf("  %s\n  %-24s  %s\n", head, "", o.what);
    }
    std::fputs("\n"
               "Exit status: 0 success (--check: nothing found), 1 failure result (--check:\n"
               "a finding), 2 usage error, unreadable input or failed write to standard\n"
               "output. See vloxmsg(1).\n",
               stdout);
    return finish(0);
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
    if (std::strcmp(first, "-h") == 0)
        return help_command(argc - 2, argv + 2);
    for (const option_line &o : option_lines) {
        if (o.run && std::strcmp(first, o.name) == 0)
            return o.run(argc - 2, argv + 2);
    }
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
