// libFuzzer target: the first byte of the input picks a row of the dispatch
// table (its index modulo the row count), the rest is the JSON text, passed
// NUL-terminated to the entry point. Every registered type is reachable, and
// a type added to the table is fuzzed without a change here.
//
// Beyond the sanitizers' own reports, a call must keep the entry point's
// contract: a result in {0, -1, -2, -3}, the out-pointer untouched on
// failure, and on success an envelope of the type asked for.
#include "vloxmsg_internal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    // Dumps and failure lines go to /dev/null; the fuzzer reports on stderr.
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull < 0 || dup2(devnull, STDOUT_FILENO) < 0)
        std::abort();
    close(devnull);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0 || callback_cnt <= 0)
        return 0;
    const vlox::dispatch_row &row = callbacks[data[0] % static_cast<unsigned>(callback_cnt)];

    // An exact-size copy, so that a read past the terminating NUL is caught.
    size_t len = size - 1;
    char *text = static_cast<char *>(std::malloc(len + 1));
    if (!text)
        return 0;
    std::memcpy(text, data + 1, len);
    text[len] = '\0';

    static char sentinel;
    vlox_json_msg *const untouched = reinterpret_cast<vlox_json_msg *>(&sentinel);
    vlox_json_msg *msg = untouched;
    int32_t rc = vlox_parse_json_msg(text, &msg, row.type);
    std::fflush(stdout);
    std::free(text);

    if (rc != 0 && rc != -1 && rc != -2 && rc != -3) {
        std::fprintf(stderr, "type %d: result %d outside {0,-1,-2,-3}\n", row.type, rc);
        std::abort();
    }
    if (rc != 0) {
        if (msg != untouched) {
            std::fprintf(stderr, "type %d: out-pointer changed on result %d\n", row.type, rc);
            std::abort();
        }
        return 0;
    }
    if (msg == untouched || msg == nullptr || msg->msg_type != row.type) {
        std::fprintf(stderr, "type %d: success without an envelope of that type\n", row.type);
        std::abort();
    }
    vlox_delete_json_msg(msg);
    return 0;
}
