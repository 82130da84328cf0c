/* The program of README.md, "Using the library": reads a weather report
 * (message type 6002) from a file and prints each city's code and the
 * number of its weathers, after the library's own dump of the record.
 *
 *   cc -std=c99 show_weather.c $(pkg-config --cflags --libs vloxmsg) -o show_weather
 *   ./show_weather 6002_weather_info.json
 *
 * Exit status: 0 when the message was parsed, 1 otherwise. */
#include <vloxmsg.h>

#include <stdio.h>
#include <stdlib.h>

static int show_weather(const char *json) {
    vlox_json_msg *msg = NULL;
    int32_t rc = vlox_parse_json_msg(json, &msg, VLOX_MSG_WEATHER_INFO);
    if (rc != VLOX_OK) {
        /* The library has printed the failure; msg is untouched. */
        fprintf(stderr, "show_weather: %s\n", vlox_result_text(rc));
        return rc;
    }

    const weather_info *wi = &msg->payload.weather_info;
    for (int32_t i = 0; i < wi->result_count; i++) {
        const weather_info_city *city = &wi->result[i];
        printf("city %s: %d weathers\n", city->city_code ? city->city_code : "?",
               (int)city->weathers_count);
    }

    vlox_delete_json_msg(msg); /* frees the envelope and all it owns */
    return VLOX_OK;
}

/* The whole file as one NUL-terminated block, or NULL. */
static char *read_file(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f)
        return NULL;
    size_t len = 0, cap = 4096;
    char *text = malloc(cap);
    while (text) {
        len += fread(text + len, 1, cap - 1 - len, f);
        if (len < cap - 1)
            break;
        char *grown = realloc(text, cap * 2);
        if (!grown) {
            free(text);
            text = NULL;
        } else {
            text = grown;
            cap *= 2;
        }
    }
    if (text && ferror(f)) {
        free(text);
        text = NULL;
    }
    fclose(f);
    if (text)
        text[len] = '\0';
    return text;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: show_weather FILE\n");
        return 2;
    }
    char *json = read_file(argv[1]);
    if (!json) {
        perror(argv[1]);
        return 2;
    }
    int rc = show_weather(json);
    free(json);
    return rc == VLOX_OK ? 0 : 1;
}
