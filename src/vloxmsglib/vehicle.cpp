// Vehicle service platform messages.
//
// Common rules of the family: the top-level array of a message is required
// (a missing one is "data parse failed", -3) and always gets a block, even of
// no elements; nested arrays get a block only when present and not empty; a
// block that cannot be allocated stops the parse with "malloc failed", -2.
#include "vloxmsg_internal.h"

using vlox::fill_status;
using vlox::node;

// ---------------------------------------------------------------------------
// Record descriptions
// ---------------------------------------------------------------------------

template <>
struct vlox::desc_of<weather_city_city> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_city_city, id),
        VLOX_TEXT(weather_city_city, city_name),
        VLOX_TEXT(weather_city_city, city_code),
    };
    static constexpr record_desc value = make_record<weather_city_city>(fields);
};

template <>
struct vlox::desc_of<weather_city_prov> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_city_prov, id),
        VLOX_TEXT(weather_city_prov, prov_name),
        VLOX_TEXT(weather_city_prov, prov_code),
        VLOX_ARRAY(weather_city_prov, citys_count, citys),
    };
    static constexpr record_desc value = make_record<weather_city_prov>(fields);
};

template <>
struct vlox::desc_of<weather_city> {
    static constexpr field_desc fields[] = {
        VLOX_ARRAY_MANUAL(weather_city, Result_count, Result),
    };
    static constexpr record_desc value = make_record<weather_city>(fields);
};

template <>
struct vlox::desc_of<weather_info_weather> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_info_weather, id),
        VLOX_TEXT(weather_info_weather, weather_date),
        VLOX_TEXT(weather_info_weather, weather_time),
        VLOX_TEXT(weather_info_weather, weather_code),
        VLOX_TEXT(weather_info_weather, weatherstatus),
        VLOX_TEXT(weather_info_weather, temperature),
        VLOX_TEXT(weather_info_weather, winddirection),
        VLOX_TEXT(weather_info_weather, windstrenth),
    };
    static constexpr record_desc value = make_record<weather_info_weather>(fields);
};

template <>
struct vlox::desc_of<weather_info_city> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_info_city, city_code),
        VLOX_ARRAY(weather_info_city, weathers_count, weathers),
    };
    static constexpr record_desc value = make_record<weather_info_city>(fields);
};

template <>
struct vlox::desc_of<weather_info> {
    static constexpr field_desc fields[] = {
        VLOX_TEXT(weather_info, sumnumber),
        VLOX_ARRAY_MANUAL(weather_info, result_count, result),
    };
    static constexpr record_desc value = make_record<weather_info>(fields);
};

// ---------------------------------------------------------------------------
// Dump lines
// ---------------------------------------------------------------------------

namespace {

constexpr vlox::dump_line weather_info_weather_lines[] = {
    VLOX_LINE_TEXT(weather_info_weather, id),
    VLOX_LINE_TEXT(weather_info_weather, weather_date),
    VLOX_LINE_TEXT(weather_info_weather, weather_time),
    VLOX_LINE_TEXT(weather_info_weather, weather_code),
    VLOX_LINE_TEXT(weather_info_weather, weatherstatus),
    VLOX_LINE_TEXT(weather_info_weather, temperature),
    VLOX_LINE_TEXT(weather_info_weather, winddirection),
    VLOX_LINE_TEXT(weather_info_weather, windstrenth),
};

constexpr vlox::dump_line weather_info_city_lines[] = {
    VLOX_LINE_TEXT(weather_info_city, city_code),
    VLOX_LINE_ARRAY(weather_info_city, weathers_count, weathers, "\t--- Attachment ", " ---", 1,
                    weather_info_weather_lines),
};

constexpr vlox::dump_line weather_info_lines[] = {
    VLOX_LINE_TEXT(weather_info, sumnumber),
    VLOX_LINE_ARRAY(weather_info, result_count, result, "--- item ", " ---", 0,
                    weather_info_city_lines),
};

// Failure reports of the family.
int32_t data_parse_failed(const char *func, int line) {
    std::printf("[%s][%d], data parse failed\n", func, line);
    return VLOX_ERR_PARSE;
}

int32_t malloc_failed(const char *func, int line) {
    std::printf("[%s][%d], malloc failed\n", func, line);
    return VLOX_ERR_NOMEM;
}

} // namespace

// ---------------------------------------------------------------------------
// 6001: weather city list
// ---------------------------------------------------------------------------

int32_t parse_weather_city(const node *root, vlox_json_msg *msg) {
    weather_city &rec = msg->payload.weather_city;
    const node *result = vlox::tree_get(root, "Result", vlox::node_array);
    if (!result)
        return data_parse_failed(__func__, __LINE__);
    if (vlox::fill_block(result, &rec.Result_count, &rec.Result) != fill_status::ok)
        return malloc_failed(__func__, __LINE__);
    return VLOX_OK;
}

void free_weather_city(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.weather_city, vlox::desc_of<weather_city>::value);
}

void dump_weather_city(vlox_json_msg *msg) {
    // The city list prints its frame only.
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.weather_city, nullptr, 0);
}

// ---------------------------------------------------------------------------
// 6002: weather report
// ---------------------------------------------------------------------------

int32_t parse_weather_info(const node *root, vlox_json_msg *msg) {
    weather_info &rec = msg->payload.weather_info;
    // "sumnumber" is read first, so it is kept even when "result" is missing.
    yajl_tree_get_string_and_copy(root, "sumnumber", &rec.sumnumber);
    const node *result = vlox::tree_get(root, "result", vlox::node_array);
    if (!result)
        return data_parse_failed(__func__, __LINE__);
    if (vlox::fill_block(result, &rec.result_count, &rec.result) != fill_status::ok)
        return malloc_failed(__func__, __LINE__);
    return VLOX_OK;
}

void free_weather_info(vlox_json_msg *msg) {
    vlox::free_record(&msg->payload.weather_info, vlox::desc_of<weather_info>::value);
}

void dump_weather_info(vlox_json_msg *msg) {
    vlox::dump_record(__func__, vlox::dump_frame::banner, &msg->payload.weather_info,
                      weather_info_lines);
}
