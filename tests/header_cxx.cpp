// The public header compiles as C++ with every warning an error; C++ code
// sees news_type_item's keyword field under another name at its position.
#include "vloxmsg.h"

#include <cstddef>

static_assert(offsetof(news_type_item, typename_) == sizeof(char *), "typename_ is second");
static_assert(offsetof(vlox_json_msg, payload) == 0, "the payload starts the envelope");

int main() {
    vlox_json_msg *msg = nullptr;
    int rc = vlox_parse_json_msg("{\"Result\":[]}", &msg, VLOX_MSG_WEATHER_CITY);
    if (rc != VLOX_OK || msg == nullptr || msg->payload.weather_city.Result_count != 0)
        return 1;
    return vlox_delete_json_msg(msg);
}
