// vloxmsg: parse one message with libvloxmsg and show the result.
//
//   vloxmsg TYPE [FILE]   TYPE is a message type number or a payload record
//                         name (6002 or weather_info); the message is read
//                         from FILE, or from standard input without one.
//   vloxmsg --list        every registered message type.
//
// The library prints the dump or its failure lines; the tool then prints
// "result: N (meaning)". Exit status: 0 on success, 1 on a failure result,
// 2 on a usage error or an unreadable input.
#include "vloxmsg_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: vloxmsg TYPE [FILE]\n"
                         "       vloxmsg --list\n"
                         "TYPE is a message type number or a record name (see --list).\n");
    return 2;
}

const char *meaning(int32_t rc) {
    switch (rc) {
    case VLOX_OK:
        return "success";
    case VLOX_ERR_NO_TYPE:
        return "unknown type, or the message failed to parse";
    case VLOX_ERR_NOMEM:
        return "out of memory";
    case VLOX_ERR_PARSE:
        return "invalid JSON, or a required node is missing";
    case VLOX_ERR_PARAMS:
        return "invalid parameters";
    default:
        return "message parse failure";
    }
}

bool parse_type(const char *arg, int32_t *type) {
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(arg, &end, 10);
    if (end != arg && *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX) {
        *type = static_cast<int32_t>(v);
        return true;
    }
    for (int32_t i = 0; i < callback_cnt; i++) {
        if (std::strcmp(callbacks[i].name, arg) == 0) {
            *type = callbacks[i].type;
            return true;
        }
    }
    return false;
}

bool read_all(std::FILE *f, std::string *out) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->append(buf, n);
    return !std::ferror(f);
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (int32_t i = 0; i < callback_cnt; i++)
            std::printf("%d\t%s\t%s\n", callbacks[i].type, callbacks[i].name, callbacks[i].family);
        return 0;
    }
    if (argc < 2 || argc > 3 || argv[1][0] == '-')
        return usage();

    int32_t type = 0;
    if (!parse_type(argv[1], &type)) {
        std::fprintf(stderr, "vloxmsg: unknown message type '%s' (see vloxmsg --list)\n", argv[1]);
        return 2;
    }

    std::string text;
    if (argc == 3) {
        std::FILE *f = std::fopen(argv[2], "rb");
        if (!f) {
            std::fprintf(stderr, "vloxmsg: cannot open '%s': %s\n", argv[2], std::strerror(errno));
            return 2;
        }
        bool ok = read_all(f, &text);
        std::fclose(f);
        if (!ok) {
            std::fprintf(stderr, "vloxmsg: cannot read '%s'\n", argv[2]);
            return 2;
        }
    } else if (!read_all(stdin, &text)) {
        std::fprintf(stderr, "vloxmsg: cannot read standard input\n");
        return 2;
    }

    vlox_json_msg *msg = nullptr;
    int32_t rc = vlox_parse_json_msg(text.c_str(), &msg, type);
    std::printf("result: %d (%s)\n", rc, meaning(rc));
    vlox_delete_json_msg(msg);
    return rc == VLOX_OK ? 0 : 1;
}
