/* The public header compiles as C89 with every warning an error, and its
 * inline helper works there: C89 consumers exist on head units. */
#include "vloxmsg.h"

#include <string.h>

int main(void) {
    vlox_json_msg *msg = NULL;
    int32_t rc = vlox_parse_json_msg("{\"Result\":[]}", &msg, VLOX_MSG_WEATHER_CITY);
    if (rc != VLOX_OK || msg == NULL || msg->payload.weather_city.Result_count != 0)
        return 1;
    if (strcmp(vlox_result_text(VLOX_ERR_NOMEM), "out of memory") != 0)
        return 1;
    return vlox_delete_json_msg(msg);
}
