/* A program outside the project, built against an installed libvloxmsg:
 * parses a weather report and prints what it reads from the records, each
 * line starting with "consumer: " (the library prints its own dump too). */
#include <vloxmsg.h>

#include <stdio.h>

/* Parses a fixed report of two cities, prints each city and its weathers by following the counts
   in the records, then deletes the message. The pointers used on the way lead into the message
   instead of copying it, so the delete comes after the last print. A failed parse or a failed
   delete gives exit status 1. */
static const char report[] =
    "{\"sumnumber\":\"2\",\"result\":["
    "{\"city_code\":\"101010100\",\"weathers\":["
    "{\"id\":\"1\",\"weather_date\":\"2026-12-22\",\"weather_time\":\"08:00\","
    "\"weather_code\":\"00\",\"weatherstatus\":\"sunny\",\"temperature\":\"-3\","
    "\"winddirection\":\"N\",\"windstrenth\":\"3\"},"
    "{\"id\":\"2\",\"weather_date\":\"2026-12-22\",\"weather_time\":\"20:00\","
    "\"weather_code\":\"01\",\"weatherstatus\":\"cloudy\",\"temperature\":\"-9\","
    "\"winddirection\":\"NW\",\"windstrenth\":\"2\"}]},"
    "{\"city_code\":\"101280601\",\"weathers\":["
    "{\"id\":\"3\",\"weather_date\":\"2026-12-23\",\"weather_time\":\"08:00\","
    "\"weather_code\":\"07\",\"weatherstatus\":\"light rain\",\"temperature\":\"18\"}]}]}";

/* Passing a null pointer to %s is undefined, so a null string prints as a dash. The third weather
   in the report has no wind members, which makes its line the one to watch. */
static const char *text(const char *s) {
    return s ? s : "-";
}

int main(void) {
    vlox_json_msg *msg = NULL;
    const weather_info *wi;
    int32_t i, j;
    int32_t rc = vlox_parse_json_msg(report, &msg, VLOX_MSG_WEATHER_INFO);

    printf("consumer: parse result %d\n", (int)rc);
    /* The message is read only after a successful parse; the result is printed first, so a failure
       still shows its code. */
    if (rc != VLOX_OK)
        return 1;
    printf("consumer: msg_type %d\n", (int)msg->msg_type);
    wi = &msg->payload.weather_info;
    printf("consumer: sumnumber %s, %d cities\n", text(wi->sumnumber), (int)wi->result_count);
    /* The counts bound both loops: the report's two cities hold two weathers and one, giving three
       weather lines, and a count of zero prints none. */
    for (i = 0; i < wi->result_count; i++) {
        const weather_info_city *city = &wi->result[i];
        printf("consumer: city %s, %d weathers\n", text(city->city_code),
               (int)city->weathers_count);
        for (j = 0; j < city->weathers_count; j++) {
            const weather_info_weather *w = &city->weathers[j];
            printf("consumer:   %s %s %s %s C, wind %s %s\n", text(w->weather_date),
                   text(w->weather_time), text(w->weatherstatus), text(w->temperature),
                   text(w->winddirection), text(w->windstrenth));
        }
    }
    rc = vlox_delete_json_msg(msg);
    printf("consumer: delete result %d\n", (int)rc);
    return rc == 0 ? 0 : 1;
}
