/* The public header used from C99: parse a weather report and read its
 * records as an application does. Exits non-zero on any mismatch. */
#include "vloxmsg.h"

#include <stdio.h>
#include <string.h>

/* Walks one parsed message from the envelope down to its innermost record, releases it, then
   checks the error returns for bad input. Each failed check adds to this count and the run goes
   on, so one run can report several mismatches, and main turns the count into the exit status.
   Only a missing envelope ends the run early. */
static int failures = 0;

/* The do/while (0) wrapper makes the macro one statement, so it takes a semicolon and fits under
   an unbraced if. */
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);               \
            failures++;                                                                            \
        }                                                                                          \
    } while (0)

static const char report[] =
    "{\"sumnumber\":\"1\",\"result\":[{\"city_code\":\"101010100\",\"weathers\":["
    "{\"id\":\"1\",\"weather_date\":\"2026-12-22\",\"weather_time\":\"08:00\","
    "\"weather_code\":\"00\",\"weatherstatus\":\"\\u6674\",\"temperature\":\"-3\","
    "\"winddirection\":\"N\",\"windstrenth\":\"3\"}]}]}";

int main(void) {
    vlox_json_msg *msg = NULL;
    const weather_info *wi;
    news_type_item item;
    int32_t rc = vlox_parse_json_msg(report, &msg, VLOX_MSG_WEATHER_INFO);

    CHECK(rc == VLOX_OK);
    /* CHECK only counts, so without this return the reads below would go through a null pointer. */
    if (msg == NULL)
        return 1;
    CHECK(msg->msg_type == VLOX_MSG_WEATHER_INFO);
    /* The payload record starts at the envelope's address. */
    CHECK((void *)&msg->payload.weather_info == (void *)msg);
    wi = &msg->payload.weather_info;
    CHECK(strcmp(wi->sumnumber, "1") == 0);
    CHECK(wi->result_count == 1);
    CHECK(wi->result[0].weathers_count == 1);
    /* U+6674 splits into the bits 0110, 011001 and 110100, which UTF-8 stores as e6, 99 and b4. */
    CHECK(strcmp(wi->result[0].weathers[0].weatherstatus, "\xe6\x99\xb4") == 0);
    CHECK(strcmp(wi->result[0].weathers[0].temperature, "-3") == 0);
    /* wi points into msg, so every read through it comes before this call. */
    CHECK(vlox_delete_json_msg(msg) == 0);
    CHECK(vlox_delete_json_msg(NULL) == 0);

    /* C sees the field under its JSON name. */
    memset(&item, 0, sizeof item);
    item.typename = NULL;
    CHECK(item.typename == NULL);
    /* Fails if the record gains a field or padding beyond the space of four pointers. */
    CHECK(sizeof item == 4 * sizeof(char *));

    CHECK(vlox_parse_json_msg("{", &msg, VLOX_MSG_WEATHER_INFO) == VLOX_ERR_PARSE);
    CHECK(vlox_parse_json_msg(NULL, &msg, VLOX_MSG_WEATHER_INFO) == VLOX_ERR_PARAMS);

    printf("c_api_test: %s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
