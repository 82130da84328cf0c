/**
 * @file vloxmsg.h
 * @brief Public interface of libvloxmsg: the two entry points, the envelope,
 * the message type numbers, the result codes and every record.
 *
 * The library turns the JSON text of one message of the vehicle service
 * platform, the portal content service, the audio content service or the
 * music player service into a typed record, prints that record on standard
 * output and later releases it.
 *
 * Layout rules that hold for every record below:
 * - The payload record of the envelope's message type starts at the
 *   envelope's address: it is the member of vlox_json_msg.payload named
 *   like the record, and the union is the envelope's first member.
 * - Every text (char *) is an owned, NUL-terminated copy of a JSON string,
 *   or NULL when the key is missing or its value is no string (a number, a
 *   JSON null, ...). A "number text" is the decimal rendering of a JSON
 *   number's integer value, "0" when the number was absent. An int32_t
 *   field other than a count holds the low 32 bits of a JSON number's
 *   integer value, 0 when the key is missing or its value is no number.
 * - Every int32_t count K_count directly precedes its pointer K to a block
 *   of K_count element records. The exceptions are the paged audio header
 *   xm_common_page_data and the paged list records laid out like it, where
 *   total_page, current_page and total_count stand between retData_count
 *   and retData.
 * - Field names follow the JSON keys they are filled from. Each record's
 *   comment names its message type(s) and the JSON object or array element
 *   that fills it (the "root object" is the message's top-level value); a
 *   field's comment gives its JSON key and kind, and says where the key
 *   differs from the name, where the field can be NULL although its key is
 *   present, or where its kind is not the obvious one. A nested array that
 *   is missing or empty leaves its count 0 and its block NULL unless the
 *   field's comment says otherwise.
 *
 * Ownership and lifetime: every record, text and element block belongs to
 * the envelope that vlox_parse_json_msg() returned. The records are
 * read-only for the application; they stay valid until the envelope is
 * given to vlox_delete_json_msg(), which releases them as a whole. Nothing
 * in a record may be freed, replaced or kept past that call.
 */
#ifndef VLOXMSG_H
#define VLOXMSG_H

#include <stdint.h>

/**
 * @name Version
 * Version of the library this header belongs to. The major version is the
 * SONAME's (libvloxmsg.so.1): it changes only when a record, a type number,
 * a result code or an entry point changes incompatibly. A minor version
 * registers further message types or adds to this header; a patch version
 * fixes behaviour without changing the interface.
 * @{
 */
/** Major version: the SONAME's number. */
#define VLOXMSG_VERSION_MAJOR 1
/** Minor version: registered message types, additions to this header. */
#define VLOXMSG_VERSION_MINOR 0
/** Patch version: corrections without an interface change. */
#define VLOXMSG_VERSION_PATCH 0
/** The three numbers as text, "MAJOR.MINOR.PATCH". */
#define VLOXMSG_VERSION "1.0.0"
/** @} */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @brief Message type numbers, passed to vlox_parse_json_msg() and stored in
 * vlox_json_msg.msg_type.
 *
 * Each names the payload record that the message fills: the member of
 * vlox_json_msg.payload of the same name. The constants are in the order in
 * which the library searches its table; `vloxmsg --list` prints the types
 * that the installed library reads.
 */
enum vlox_msg_type {
    VLOX_MSG_WEATHER_CITY = 6001,               /**< Record #weather_city. */
    VLOX_MSG_WEATHER_INFO = 6002,               /**< Record #weather_info. */
    VLOX_MSG_TEAM_LIST = 8001,                  /**< Record #team_list. */
    VLOX_MSG_MEMBER_LIST = 8005,                /**< Record #member_list. */
    VLOX_MSG_MEMBER_LOC = 8004,                 /**< Record #member_loc. */
    VLOX_MSG_NEWS_TYPE = 5001,                  /**< Record #news_type. */
    VLOX_MSG_NEWS = 5004,                       /**< Record #news. */
    VLOX_MSG_SHORT_MSG_TYPE = 2002,             /**< Record #short_msg_type. */
    VLOX_MSG_SHORT_MSG_LIST = 2003,             /**< Record #short_msg_list. */
    VLOX_MSG_SHORT_MSG_DETAIL = 2004,           /**< Record #short_msg_detail. */
    VLOX_MSG_MSG_SINGLE_ATTACH = 2005,          /**< Record #msg_single_attach. */
    VLOX_MSG_MAINTAIN_LIST = 7001,              /**< Record #maintain_list. */
    VLOX_MSG_MAINTAIN_STATUS = 7002,            /**< Record #maintain_status. */
    VLOX_MSG_ONE_KEY_ROUTE = 3001,              /**< Record #one_key_route. */
    VLOX_MSG_NET_KEY_SEARCH_RES = 4001,         /**< Record #net_key_search_res. */
    VLOX_MSG_NET_POI_SEARCH_RES = 4002,         /**< Record #net_poi_search_res. */
    VLOX_MSG_NET_CROSS_SEARCH_RES = 4003,       /**< Record #net_cross_search_res. */
    VLOX_MSG_SEND_TO_CAR = 2006,                /**< Record #send_to_car. */
    VLOX_MSG_T7Q_NEWS_CHANNEL = 1,              /**< Record #t7q_news_channel. */
    VLOX_MSG_T7Q_NEWS = 2,                      /**< Record #t7q_news. */
    VLOX_MSG_T7Q_WEATHER_CITY = 3,              /**< Record #t7q_weather_city. */
    VLOX_MSG_T7Q_WEATHER = 4,                   /**< Record #t7q_weather. */
    VLOX_MSG_XM_CATEGORIES_LIST = 5,            /**< Record #xm_categories_list. */
    VLOX_MSG_XM_TAG_LIST = 6,                   /**< Record #xm_tag_list. */
    VLOX_MSG_XM_ALBUMS_LIST = 7,                /**< Record #xm_albums_list. */
    VLOX_MSG_XM_ALBUMS_BROWSE = 8,              /**< Record #xm_albums_browse. */
    VLOX_MSG_XM_LIVE_PROVINCE = 9,              /**< Record #xm_live_province. */
    VLOX_MSG_XM_LIVE_CITY = 10,                 /**< Record #xm_live_city. */
    VLOX_MSG_XM_LIVE_RADIO_OF_CITY = 11,        /**< Record #xm_live_radio_of_city. */
    VLOX_MSG_XM_RANK_LIST = 12,                 /**< Record #xm_rank_list. */
    VLOX_MSG_XM_RANK_ALBUM = 13,                /**< Record #xm_rank_album. */
    VLOX_MSG_XM_SEARCH_ALBUMS = 14,             /**< Record #xm_search_albums. */
    VLOX_MSG_XM_SEARCH_TRACKS = 15,             /**< Record #xm_search_tracks. */
    VLOX_MSG_XM_CURRENT_RADIO_INFO = 16,        /**< Record #xm_current_radio_info. */
    VLOX_MSG_XM_PLAY_PROGRESS = 17,             /**< Record #xm_play_progress. */
    VLOX_MSG_XM_TRACK_PLAY_STARTED = 18,        /**< Record #xm_track_play_started. */
    VLOX_MSG_T7Q_SEARCH_WEATHER_CITY = 19,      /**< Record #t7q_search_weather_city. */
    VLOX_MSG_T7Q_WEATHER_CURRENT_CITY = 20,     /**< Record #t7q_weather_current_city. */
    VLOX_MSG_BAIDU_MUSIC_LIST = 21,             /**< Record #baidu_music_list. */
    VLOX_MSG_BAIDU_PLAY_CB = 22,                /**< Record #baidu_play_cb. */
    VLOX_MSG_BAIDU_PLAYER_STATUS = 23,          /**< Record #baidu_player_status. */
    VLOX_MSG_BAIDU_PLAY_POSITION = 24,          /**< Record #baidu_play_position. */
    VLOX_MSG_BAIDU_PLAY_PROGRESS = 25,          /**< Record #baidu_play_progress. */
    VLOX_MSG_BAIDU_PLAY_FREECNT = 26,           /**< Record #baidu_play_freecnt. */
    VLOX_MSG_XM_PLAY_STATUS = 30,               /**< Record #xm_play_status. */
    VLOX_MSG_NET_AROUND_POI_SEARCH_RES = 4004   /**< Record #net_around_poi_search_res. */
};

/**
 * @brief Result codes of vlox_parse_json_msg().
 *
 * Any other negative value is a message parse failure passed on unchanged.
 * vlox_result_text() says what a code means in words.
 */
enum vlox_result {
    /** Success: the out-pointer received the envelope. */
    VLOX_OK = 0,
    /** Unknown message type; also any failure of a portal, audio or music
     *  player message, a block that cannot be allocated included. */
    VLOX_ERR_NO_TYPE = -1,
    /** Out of memory: the envelope or the document tree of any message, or a
     *  block of a vehicle service message. */
    VLOX_ERR_NOMEM = -2,
    /** The text is not JSON, or a required node of a vehicle service message
     *  is missing or of another JSON type. */
    VLOX_ERR_PARSE = -3,
    /** The JSON text or the out-pointer is NULL. */
    VLOX_ERR_PARAMS = -4
};

/* ------------------------------------------------------------------------
 * Vehicle service platform messages
 * ------------------------------------------------------------------------ */

/**
 * @defgroup vehicle Vehicle service platform messages
 * @brief The records of the vehicle service platform's messages, types 2002 to
 * 8005 (and the around-POI search result, 4004): weather, driving teams and
 * their members, news, short messages and their attachments, maintenance,
 * one-key routes, network searches, items sent to the car.
 * @{
 */

/**
 * @brief One element of a province's "citys" array (message type 6001).
 */
typedef struct weather_city_city {
    char *id;                           /**< "id", text. */
    char *city_name;                    /**< "city_name", text. */
    char *city_code;                    /**< "city_code", text. */
} weather_city_city;

/**
 * @brief One element of the "Result" array: a province and its cities
 * (message type 6001).
 */
typedef struct weather_city_prov {
    char *id;                           /**< "id", text. */
    char *prov_name;                    /**< "prov_name", text. */
    char *prov_code;                    /**< "prov_code", text. */
    int32_t citys_count;                /**< Number of elements in citys. */
    /** Elements of "citys", citys_count of them; NULL when "citys" is missing or empty. */
    weather_city_city *citys;
} weather_city_prov;

/**
 * @brief Weather city list (6001), from the root object: its required
 * "Result" array.
 */
typedef struct weather_city {
    int32_t Result_count;               /**< Number of elements in Result. */
    /** Elements of "Result", Result_count of them; not NULL, even for an empty array. */
    weather_city_prov *Result;
} weather_city;

/**
 * @brief One element of a city's "weathers" array: an observation or forecast
 * (message type 6002).
 */
typedef struct weather_info_weather {
    char *id;                           /**< "id", text. */
    char *weather_date;                 /**< "weather_date", text. */
    char *weather_time;                 /**< "weather_time", text. */
    char *weather_code;                 /**< "weather_code", text. */
    char *weatherstatus;                /**< "weatherstatus", text. */
    char *temperature;                  /**< "temperature", text. */
    char *winddirection;                /**< "winddirection", text. */
    char *windstrenth;                  /**< "windstrenth", text. */
} weather_info_weather;

/**
 * @brief One element of the "result" array: a city and its weathers (message
 * type 6002).
 */
typedef struct weather_info_city {
    char *city_code;                    /**< "city_code", text. */
    int32_t weathers_count;             /**< Number of elements in weathers. */
    /** Elements of "weathers", weathers_count of them; NULL when "weathers" is missing or empty. */
    weather_info_weather *weathers;
} weather_info_city;

/**
 * @brief Weather report (6002), from the root object: "sumnumber" and the
 * required "result" array.
 */
typedef struct weather_info {
    char *sumnumber;                    /**< "sumnumber", text, as sent; not used for counting. */
    int32_t result_count;               /**< Number of elements in result. */
    /** Elements of "result", result_count of them; not NULL, even for an empty array. */
    weather_info_city *result;
} weather_info;

/**
 * @brief One element of the "teams" array: a driving team (message type
 * 8001).
 */
typedef struct team_list_team {
    char *team_id;                      /**< "team_id", text. */
    char *team_name;                    /**< "team_name", text. */
    char *promoter;                     /**< "promoter", text. */
    char *intendnum;                    /**< "intendnum", number text. */
    char *havenum;                      /**< "havenum", number text. */
    char *intro;                        /**< "intro", text. */
    char *team_status;                  /**< "team_status", text. */
} team_list_team;

/**
 * @brief Team list (8001), from the root object: two announced counts and the
 * required "teams" array.
 */
typedef struct team_list {
    char *sumnumber;                    /**< "sumnumber", text; total number of teams, as sent. */
    char *getnumber;                    /**< "getnumber", text; teams in this message, as sent. */
    int32_t teams_count;                /**< Number of elements in teams. */
    /** Elements of "teams", teams_count of them; not NULL, even for an empty array. */
    team_list_team *teams;
} team_list;

/**
 * @brief One element of the "members" array of a member list (message type
 * 8005).
 */
typedef struct member_list_member {
    char *member_id;                    /**< "member_id", text. */
    char *member_name;                  /**< "member_name", text. */
    char *member_sex;                   /**< "member_sex", text. */
    char *member_sate;                  /**< "member_sate", text. */
    char *member_ident;                 /**< "member_ident", text. */
    char *member_phone;                 /**< "member_phone", text. */
    char *member_lon;                   /**< "member_lon", text. */
    char *member_lat;                   /**< "member_lat", text. */
} member_list_member;

/**
 * @brief Member list (8005), from the root object: "sumnumber" and the
 * required "members" array.
 */
typedef struct member_list {
    char *sumnumber;                    /**< "sumnumber", text; number of members, as sent. */
    int32_t members_count;              /**< Number of elements in members. */
    /** Elements of "members", members_count of them; not NULL, even for an empty array. */
    member_list_member *members;
} member_list;

/**
 * @brief One element of the "members" array of the member locations (message
 * type 8004).
 */
typedef struct member_loc_member {
    char *member_id;                    /**< "member_id", text. */
    char *nickname;                     /**< "nickname", text. */
    char *member_sate;                  /**< "member_sate", text. */
    char *member_lon;                   /**< "member_lon", text. */
    char *member_lat;                   /**< "member_lat", text. */
} member_loc_member;

/**
 * @brief Member locations (8004), from the root object: "sumnumber" and the
 * required "members" array.
 */
typedef struct member_loc {
    char *sumnumber;                    /**< "sumnumber", text; number of members, as sent. */
    int32_t members_count;              /**< Number of elements in members. */
    /** Elements of "members", members_count of them; not NULL, even for an empty array. */
    member_loc_member *members;
} member_loc;

/**
 * @brief One element of the "newstype" array (message type 5001).
 *
 * The member that holds "typename" is typename_ in C++, where the key is a
 * keyword.
 */
typedef struct news_type_item {
    char *id;                           /**< "id", text. */
#ifdef __cplusplus
    char *typename_;                    /**< "typename", text (named typename_ in C++). */
#else
    char *typename;                     /**< "typename", text. */
#endif
    char *amount;                       /**< "amount", text. */
    char *status;                       /**< "status", text. */
} news_type_item;

/**
 * @brief News types (5001), from the root object: its required "newstype"
 * array.
 */
typedef struct news_type {
    int32_t newstype_count;             /**< Number of elements in newstype. */
    /** Elements of "newstype", newstype_count of them; not NULL, even for an empty array. */
    news_type_item *newstype;
} news_type;

/**
 * @brief One element of the "news" array (message type 5004).
 */
typedef struct news_item {
    char *id;                           /**< "id", text. */
    char *title;                        /**< "title", text. */
    char *content;                      /**< "content", text. */
    char *news_time;                    /**< "news_time", text. */
} news_item;

/**
 * @brief News (5004), from the root object: "sumnumber" and the required
 * "news" array.
 */
typedef struct news {
    char *sumnumber;                    /**< "sumnumber", text; number of items, as sent. */
    int32_t news_count;                 /**< Number of elements in news. */
    /** Elements of "news", news_count of them; not NULL, even for an empty array. */
    news_item *news;
} news;

/**
 * @brief One element of the "sendtocar_body" array: a place or note sent to
 * the car (message type 2006).
 */
typedef struct send_to_car_item {
    char *content;                      /**< "content", text. */
    char *lon;                          /**< "lon", text. */
    char *lat;                          /**< "lat", text. */
    char *time;                         /**< "time", text. */
} send_to_car_item;

/**
 * @brief Send to car (2006), from the root object: "sumnumber" and the
 * required "sendtocar_body" array.
 */
typedef struct send_to_car {
    char *sumnumber;                    /**< "sumnumber", text; number of items, as sent. */
    int32_t sendtocar_body_count;       /**< Number of elements in sendtocar_body. */
    /**
     * Elements of "sendtocar_body", sendtocar_body_count of them; not NULL, even for an empty
     * array.
     */
    send_to_car_item *sendtocar_body;
} send_to_car;

/**
 * @brief One element of the "mesgtypes" array (message type 2002).
 */
typedef struct short_msg_type_item {
    char *mesgtype_id;                  /**< "mesgtype_id", text. */
    char *mesgtype_title;               /**< "mesgtype_title", text. */
    char *mesgtype_type;                /**< "mesgtype_type", text. */
} short_msg_type_item;

/**
 * @brief Short message types (2002), from the root object: "sumnumber" and
 * the required "mesgtypes" array.
 */
typedef struct short_msg_type {
    char *sumnumber;                    /**< "sumnumber", text; number of types, as sent. */
    int32_t mesgtypes_count;            /**< Number of elements in mesgtypes. */
    /** Elements of "mesgtypes", mesgtypes_count of them; not NULL, even for an empty array. */
    short_msg_type_item *mesgtypes;
} short_msg_type;

/**
 * @brief One element of the "messages" array of the short message list: the
 * header of a message (message type 2003).
 */
typedef struct short_msg_list_item {
    char *message_id;                   /**< "message_id", text. */
    char *message_title;                /**< "message_title", text. */
    char *message_type;                 /**< "message_type", text. */
    char *message_type_detail;          /**< "message_type_detail", text. */
    char *message_from;                 /**< "message_from", text. */
    char *publish_time;                 /**< "publish_time", text. */
    char *message_read;                 /**< "message_read", text. */
} short_msg_list_item;

/**
 * @brief Short message list (2003), from the root object: "sumnumber" and the
 * required "messages" array.
 */
typedef struct short_msg_list {
    char *sumnumber;                    /**< "sumnumber", text; number of messages, as sent. */
    int32_t messages_count;             /**< Number of elements in messages. */
    /** Elements of "messages", messages_count of them; not NULL, even for an empty array. */
    short_msg_list_item *messages;
} short_msg_list;

/**
 * @brief One element of a "message_multimedia_body" array (2004, 2005): a
 * multimedia attachment.
 */
typedef struct msg_attachment {
    char *message_multimedia_id;        /**< "message_multimedia_id", text. */
    char *message_multimedia_name;      /**< "message_multimedia_name", text. */
    char *message_multimedia_type;      /**< "message_multimedia_type", text. */
    /** "message_multimedia_length", text (a JSON string, not a number). */
    char *message_multimedia_length;
    char *message_multimedia;           /**< "message_multimedia", text. */
} msg_attachment;

/**
 * @brief One element of the "messages" array of the short message detail: a
 * message in full, with its attachments (message type 2004).
 *
 * Unlike the list entry, the type fields follow message_from and
 * publish_time.
 */
typedef struct short_msg_detail_item {
    char *message_id;                   /**< "message_id", text. */
    char *message_title;                /**< "message_title", text. */
    char *message_from;                 /**< "message_from", text. */
    char *publish_time;                 /**< "publish_time", text. */
    char *message_type;                 /**< "message_type", text. */
    char *message_type_detail;          /**< "message_type_detail", text. */
    char *message_body;                 /**< "message_body", text. */
    char *obtainType;                   /**< "obtainType", text. */
    int32_t message_multimedia_body_count; /**< Number of elements in message_multimedia_body. */
    /**
     * Elements of "message_multimedia_body", message_multimedia_body_count of them; NULL when
     * missing or empty.
     */
    msg_attachment *message_multimedia_body;
} short_msg_detail_item;

/**
 * @brief Short message detail (2004), from the root object: "sumnumber" and
 * the required "messages" array.
 */
typedef struct short_msg_detail {
    char *sumnumber;                    /**< "sumnumber", text; number of messages, as sent. */
    int32_t messages_count;             /**< Number of elements in messages. */
    /** Elements of "messages", messages_count of them; not NULL, even for an empty array. */
    short_msg_detail_item *messages;
} short_msg_detail;

/**
 * @brief Single message attachment (2005), from the root object: "message_id"
 * and the required "message_multimedia_body" array.
 */
typedef struct msg_single_attach {
    char *message_id;                   /**< "message_id", text. */
    int32_t message_multimedia_body_count; /**< Number of elements in message_multimedia_body. */
    /**
     * Elements of "message_multimedia_body", message_multimedia_body_count of them; not NULL,
     * even for an empty array.
     */
    msg_attachment *message_multimedia_body;
} msg_single_attach;

/**
 * @brief One element of a maintenance record's "check_content" array (message
 * type 7001).
 */
typedef struct maintain_check_item {
    char *content_key;                  /**< "content_key", text. */
    char *content_value;                /**< "content_value", text. */
    char *content_cost;                 /**< "content_cost", text. */
} maintain_check_item;

/**
 * @brief One element of the "maintainRecords" array: a maintenance record of
 * the vehicle (message type 7001).
 */
typedef struct maintain_record {
    char *id;                           /**< "id", text. */
    char *maintain_date;                /**< "maintain_date", text. */
    char *maintain_km;                  /**< "maintain_km", text. */
    char *dealer_name;                  /**< "dealer_name", text. */
    char *check_cost;                   /**< "check_cost", text. */
    char *check_status;                 /**< "check_status", text. */
    int32_t check_content_count;        /**< Number of elements in check_content. */
    /** Elements of "check_content", check_content_count of them; NULL when missing or empty. */
    maintain_check_item *check_content;
} maintain_record;

/**
 * @brief Maintenance records (7001), from the root object: "sumnumber" and
 * the required "maintainRecords" array.
 */
typedef struct maintain_list {
    char *sumnumber;                    /**< "sumnumber", text; number of records, as sent. */
    int32_t maintainRecords_count;      /**< Number of elements in maintainRecords. */
    /**
     * Elements of "maintainRecords", maintainRecords_count of them; not NULL, even for an empty
     * array.
     */
    maintain_record *maintainRecords;
} maintain_list;

/**
 * @brief Maintenance status (7002), from the root object: its required
 * "result" text.
 */
typedef struct maintain_status {
    char *result;                       /**< "result", text. */
} maintain_status;

/**
 * @brief One element of a destination's "vias" array: "viaid", then the place
 * fields, read from the via's "poiinfo" object; they are all NULL when it has
 * none (message type 3001).
 */
typedef struct one_key_route_via {
    char *viaid;                        /**< "viaid", text. */
    char *pname;                        /**< "poiinfo" / "pname", text. */
    char *lon;                          /**< "poiinfo" / "lon", text. */
    char *lat;                          /**< "poiinfo" / "lat", text. */
    char *tel;                          /**< "poiinfo" / "tel", text. */
    char *address;                      /**< "poiinfo" / "address", text. */
} one_key_route_via;

/**
 * @brief One element of the "destination" array: a destination with its via
 * points (message type 3001).
 */
typedef struct one_key_route_destination {
    char *pname;                        /**< "pname", text: the place name. */
    char *lon;                          /**< "lon", text. */
    char *lat;                          /**< "lat", text. */
    char *tel;                          /**< "tel", text. */
    char *address;                      /**< "address", text. */
    int32_t vias_count;                 /**< Number of elements in vias. */
    /** Elements of "vias", vias_count of them; NULL when "vias" is missing or empty. */
    one_key_route_via *vias;
} one_key_route_destination;

/**
 * @brief One-key route (3001): every field comes from the required "Result"
 * object of the root, which holds the required "destination" array.
 */
typedef struct one_key_route {
    char *navicondition;                /**< "navicondition", text. */
    int32_t destination_count;          /**< Number of elements in destination. */
    /** Elements of "destination", destination_count of them; not NULL, even for an empty array. */
    one_key_route_destination *destination;
} one_key_route;

/**
 * @brief One element of the "result" array of a keyword, POI or around-POI
 * search (message types 4001, 4002 and 4004).
 */
typedef struct net_search_poi {
    char *id;                           /**< "id", text. */
    char *keyword;                      /**< "keyword", text. */
    char *tel;                          /**< "tel", text. */
    char *address;                      /**< "address", text. */
    char *lon;                          /**< "lon", text. */
    char *lat;                          /**< "lat", text. */
} net_search_poi;

/**
 * @brief One element of the "result" array of a crossing search (message type
 * 4003).
 */
typedef struct net_search_cross {
    char *id;                           /**< "id", text. */
    char *street;                       /**< "street", text. */
    char *street_intersection;          /**< "street_intersection", text. */
    char *lon;                          /**< "lon", text. */
    char *lat;                          /**< "lat", text. */
} net_search_cross;

/**
 * @brief Keyword search result (4001), from the root object: "sumnumber" and
 * the required "result" array.
 */
typedef struct net_key_search_res {
    char *sumnumber;                    /**< "sumnumber", text, as sent; never compared. */
    int32_t result_count;               /**< Number of elements in result. */
    /** Elements of "result", result_count of them; not NULL, even for an empty array. */
    net_search_poi *result;
} net_key_search_res;

/**
 * @brief POI search result (4002), from the root object: "sumnumber" and the
 * required "result" array.
 */
typedef struct net_poi_search_res {
    char *sumnumber;                    /**< "sumnumber", text, as sent; never compared. */
    int32_t result_count;               /**< Number of elements in result. */
    /** Elements of "result", result_count of them; not NULL, even for an empty array. */
    net_search_poi *result;
} net_poi_search_res;

/**
 * @brief Crossing search result (4003), from the root object: "sumnumber" and
 * the required "result" array.
 */
typedef struct net_cross_search_res {
    char *sumnumber;                    /**< "sumnumber", text, as sent; never compared. */
    int32_t result_count;               /**< Number of elements in result. */
    /** Elements of "result", result_count of them; not NULL, even for an empty array. */
    net_search_cross *result;
} net_cross_search_res;

/**
 * @brief Around-POI search result (4004), from the root object: "sumnumber"
 * and the required "result" array.
 */
typedef struct net_around_poi_search_res {
    char *sumnumber;                    /**< "sumnumber", text, as sent; never compared. */
    int32_t result_count;               /**< Number of elements in result. */
    /** Elements of "result", result_count of them; not NULL, even for an empty array. */
    net_search_poi *result;
} net_around_poi_search_res;

/** @} */

/* ------------------------------------------------------------------------
 * Portal content messages
 * ------------------------------------------------------------------------ */

/**
 * @defgroup portal Portal content messages
 * @brief The records of the portal content service's messages, types 1 to 4, 19
 * and 20: news channels and pages, weather cities and reports. Each payload
 * starts with the portal header t7q_header.
 * @{
 */

/**
 * @brief The header of every portal message, read from the members
 * "requestID", "time", "resCode" and "resMsg" of the root object: the first
 * field of every portal payload record (message types 1, 2, 3, 4, 19 and 20).
 */
typedef struct t7q_header {
    char *requestID;                    /**< "requestID", text. */
    char *time;                         /**< "time", text. */
    char *resCode;                      /**< "resCode", text; NULL when sent as a JSON number. */
    char *resMsg;                       /**< "resMsg", text. */
} t7q_header;

/**
 * @brief One element of the "channelList" array in "resContent" (message type
 * 1).
 */
typedef struct t7q_news_channel_item {
    char *channelId;                    /**< "channelId", text. */
    char *name;                         /**< "name", text. */
} t7q_news_channel_item;

/**
 * @brief News channel list (1), from the root object: the header, "totalNum"
 * (beside "resContent", not in it) and the required array "resContent" /
 * "channelList".
 */
typedef struct t7q_news_channel {
    t7q_header header;                  /**< The portal header, from the root object. */
    /** "totalNum", integer: the number of elements in channelList; set to the array's length
     *  when the two differ. */
    int32_t totalNum;
    /** Elements of "resContent" / "channelList", totalNum of them; not NULL, even for an empty
     *  array. */
    t7q_news_channel_item *channelList;
} t7q_news_channel;

/**
 * @brief One element of a news item's "allList" array: an image part (an
 * object with "height", "width" and "url") or a text part (a JSON string)
 * (message type 2).
 */
typedef struct t7q_news_part {
    char *height;                       /**< "height", text; NULL for a text part. */
    char *width;                        /**< "width", text; NULL for a text part. */
    char *url;                          /**< "url", text; NULL for a text part. */
    char *text;                         /**< The element itself, for a text part; else NULL. */
} t7q_news_part;

/**
 * @brief One element of a news item's "imageurls" array (message type 2).
 */
typedef struct t7q_news_image {
    char *height;                       /**< "height", text. */
    char *width;                        /**< "width", text. */
    char *url;                          /**< "url", text. */
} t7q_news_image;

/**
 * @brief One element of the page's "contentlist" array: a news item (message
 * type 2).
 *
 * Its two arrays stand between desc and pubDate.
 */
typedef struct t7q_news_item {
    char *channelId;                    /**< "channelId", text. */
    char *channelName;                  /**< "channelName", text. */
    char *content;                      /**< "content", text. */
    char *desc;                         /**< "desc", text. */
    int32_t allList_count;              /**< Number of elements in allList. */
    /** Elements of "allList", allList_count of them; NULL when "allList" is missing or empty. */
    t7q_news_part *allList;
    /** Number of elements in imageurls; also 0 when the item has no "allList". */
    int32_t imageurls_count;
    /**
     * Elements of "imageurls", imageurls_count of them; NULL then too, or when missing or empty.
     */
    t7q_news_image *imageurls;
    char *pubDate;                      /**< "pubDate", text. */
    char *source;                       /**< "source", text. */
    char *title;                        /**< "title", text. */
} t7q_news_item;

/**
 * @brief The "page" object in "resContent" of a news page, with its required
 * "contentlist" array (message type 2).
 */
typedef struct t7q_news_page {
    char *allNum;                       /**< "allNum", text. */
    char *allPages;                     /**< "allPages", text. */
    char *currentPage;                  /**< "currentPage", text. */
    int32_t contentlist_count;          /**< Number of elements in contentlist. */
    /** Elements of "contentlist", contentlist_count of them; NULL when the array is empty. */
    t7q_news_item *contentlist;
} t7q_news_page;

/**
 * @brief News page (2), from the root object: the header, and the page from
 * the required object "resContent" / "page".
 */
typedef struct t7q_news {
    t7q_header header;                  /**< The portal header, from the root object. */
    t7q_news_page page;                 /**< The "resContent" / "page" object. */
} t7q_news;

/**
 * @brief One city: an element of the city array of types 3 and 19, or the
 * "resContent" object itself for the current city (20).
 */
typedef struct t7q_weather_city_item {
    char *prov;                         /**< "prov", text; set by the city search (19) only. */
    char *city;                         /**< "city", text. */
    char *area_code;                    /**< "area_code", text; NULL for the current city (20). */
} t7q_weather_city_item;

/**
 * @brief Weather city list (3), from the root object: the header and the
 * array "resContent" / "cityList".
 */
typedef struct t7q_weather_city {
    t7q_header header;                  /**< The portal header, from the root object. */
    int32_t cityList_count;             /**< Number of elements in cityList. */
    /** Elements of "resContent" / "cityList", cityList_count of them. */
    t7q_weather_city_item *cityList;
} t7q_weather_city;

/**
 * @brief Weather city search result (19), from the root object: the header
 * and the "resContent" array.
 */
typedef struct t7q_search_weather_city {
    t7q_header header;                  /**< The portal header, from the root object. */
    int32_t cityList_count;             /**< Number of elements in cityList. */
    /** Elements of the "resContent" array, cityList_count of them. */
    t7q_weather_city_item *cityList;
} t7q_search_weather_city;

/**
 * @brief Current weather city (20), from the root object: the header and one
 * city, read from the "resContent" object.
 */
typedef struct t7q_weather_current_city {
    t7q_header header;                  /**< The portal header, from the root object. */
    int32_t cityList_count;             /**< Always 1: the one city in cityList. */
    /** The one city, read from the "resContent" object. */
    t7q_weather_city_item *cityList;
} t7q_weather_current_city;

/**
 * @brief One element of the "weatherlist" array in "resContent": the forecast
 * of one day (message type 4).
 */
typedef struct t7q_weather_forecast {
    char *date;                         /**< "date", text. */
    char *max;                          /**< "max", text. */
    char *min;                          /**< "min", text. */
    char *code_d;                       /**< "code_d", text. */
    char *txt_d;                        /**< "txt_d", text. */
} t7q_weather_forecast;

/**
 * @brief Weather report (4), from the root object: the header, then every
 * other field from the "resContent" object, where a member sent as a JSON
 * number instead of a string gives NULL.
 */
typedef struct t7q_weather {
    t7q_header header;                  /**< The portal header, from the root object. */
    char *city;                         /**< "city", text. */
    char *date;                         /**< "date", text. */
    char *time;                         /**< "time", text; the report's time, not the header's. */
    char *weather_id;                   /**< "weather_id", text. */
    char *weather;                      /**< "weather", text. */
    char *temp;                         /**< "temp", text. */
    char *l_tmp;                        /**< "l_tmp", text. */
    char *h_tmp;                        /**< "h_tmp", text. */
    char *wind_direct;                  /**< "wind_direct", text. */
    char *wind_power;                   /**< "wind_power", text. */
    char *air_quality;                  /**< "air_quality", text. */
    char *aqi;                          /**< "aqi", text. */
    char *co;                           /**< "co", text. */
    char *no2;                          /**< "no2", text. */
    char *o3;                           /**< "o3", text. */
    char *pm10;                         /**< "pm10", text. */
    char *pm25;                         /**< "pm25", text. */
    char *so2;                          /**< "so2", text. */
    char *sr;                           /**< "sr", text. */
    char *ss;                           /**< "ss", text. */
    char *spd;                          /**< "spd", text. */
    char *fl;                           /**< "fl", text. */
    char *hum;                          /**< "hum", text. */
    char *pres;                         /**< "pres", text. */
    char *vis;                          /**< "vis", text. */
    char *pop;                          /**< "pop", text. */
    char *pcpn;                         /**< "pcpn", text. */
    int32_t weatherlist_count;          /**< Number of elements in weatherlist. */
    /** Elements of "weatherlist", weatherlist_count of them; not NULL, even for an empty array. */
    t7q_weather_forecast *weatherlist;
} t7q_weather;

/** @} */

/* ------------------------------------------------------------------------
 * Audio content messages
 * ------------------------------------------------------------------------ */

/**
 * @defgroup audio Audio content messages
 * @brief The records of the audio content service's messages, types 5 to 18 and
 * 30: categories, tags, albums, live radio, rankings, searches, playback
 * events. The list payloads start with the fields of xm_common_data or
 * xm_common_page_data.
 * @{
 */

/**
 * @brief Result header of the audio list messages (message types 5, 6, 9, 10
 * and 12), from the root object: "interfaceGroup", "resultCode", "resultMsg"
 * and the "retData" array.
 *
 * Every list payload record below has this layout, with retData typed for its
 * elements.
 */
typedef struct xm_common_data {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    /** "resultCode", text; NULL when sent as a JSON number. */
    char *resultCode;
    char *resultMsg;                    /**< "resultMsg", text. */
    /** Number of elements in retData; 0 when "retData" is no array. */
    int32_t retData_count;
    void *retData;                      /**< Elements of "retData", of the record's own type. */
} xm_common_data;

/**
 * @brief Paged result header of the audio paged list messages (message types
 * 7, 8, 11, 13, 14 and 15), from the root object: xm_common_data's members
 * and the paging integers "total_page", "current_page" and "total_count".
 *
 * Every paged payload record below has this layout, with retData typed for
 * its elements; the paging integers stand between the count and the block.
 */
typedef struct xm_common_page_data {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    /** Number of elements in retData; 0 when "retData" is no array. */
    int32_t retData_count;
    int32_t total_page;                 /**< "total_page", integer. */
    int32_t current_page;               /**< "current_page", integer. */
    int32_t total_count;                /**< "total_count", integer, as sent; not compared. */
    void *retData;                      /**< Elements of "retData", of the record's own type. */
} xm_common_page_data;

/**
 * @brief One element of the "retData" array of the category list (5).
 */
typedef struct xm_category {
    char *category_name;                /**< "category_name", text. */
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    int32_t id;                         /**< "id", integer. */
} xm_category;

/**
 * @brief Category list (5), from the root object: the result header
 * (xm_common_data) and the "retData" array of categories.
 */
typedef struct xm_categories_list {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    xm_category *retData;               /**< Elements of "retData", retData_count of them. */
} xm_categories_list;

/**
 * @brief One element of the "retData" array of the tag list (6).
 */
typedef struct xm_tag {
    char *tag_name;                     /**< "tag_name", text. */
} xm_tag;

/**
 * @brief Tag list (6), from the root object: the result header
 * (xm_common_data) and the "retData" array of tags.
 */
typedef struct xm_tag_list {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    xm_tag *retData;                    /**< Elements of "retData", retData_count of them. */
} xm_tag_list;

/**
 * @brief One element of the "retData" array of an album page (7).
 */
typedef struct xm_album {
    int32_t id;                         /**< "id", integer. */
    char *album_title;                  /**< "album_title", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    char *album_tags;                   /**< "album_tags", text. */
    char *album_intro;                  /**< "album_intro", text. */
} xm_album;

/**
 * @brief Album page (7), from the root object: the paged result header
 * (xm_common_page_data) and the "retData" array of albums.
 */
typedef struct xm_albums_list {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    int32_t total_page;                 /**< "total_page", integer. */
    int32_t current_page;               /**< "current_page", integer. */
    int32_t total_count;                /**< "total_count", integer. */
    xm_album *retData;                  /**< Elements of "retData", retData_count of them. */
} xm_albums_list;

/**
 * @brief The "subordinated_album" object of a browsed track: the album it
 * belongs to (message type 8).
 */
typedef struct xm_subordinated_album {
    char *album_title;                  /**< "album_title", text. */
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    int32_t id;                         /**< "id", integer; the album's id. */
} xm_subordinated_album;

/**
 * @brief One element of the "retData" array of an album browse page (8): a
 * track.
 */
typedef struct xm_browse_track {
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    int32_t duration;                   /**< "duration", integer. */
    /** The "subordinated_album" object; all NULL/0 when not sent. */
    xm_subordinated_album subordinated_album;
    int32_t id;                         /**< "id", integer; the track's id. */
    char *track_title;                  /**< "track_title", text. */
} xm_browse_track;

/**
 * @brief Album browse page (8), from the root object: the paged result header
 * (xm_common_page_data) and the "retData" array of tracks.
 *
 * A page with total_page 0 carries no tracks: retData is then NULL while
 * retData_count still gives the length of the array that was sent, so test
 * retData before use.
 */
typedef struct xm_albums_browse {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    int32_t total_page;                 /**< "total_page", integer. */
    int32_t current_page;               /**< "current_page", integer. */
    int32_t total_count;                /**< "total_count", integer. */
    xm_browse_track *retData;           /**< Elements of "retData", retData_count of them. */
} xm_albums_browse;

/**
 * @brief One element of the "retData" array of the live radio provinces (9).
 */
typedef struct xm_province {
    char *province_name;                /**< "province_name", text. */
    int32_t province_code;              /**< "province_code", integer. */
    int32_t id;                         /**< "id", integer. */
} xm_province;

/**
 * @brief Live radio provinces (9), from the root object: the result header
 * (xm_common_data) and the "retData" array of provinces.
 */
typedef struct xm_live_province {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    xm_province *retData;               /**< Elements of "retData", retData_count of them. */
} xm_live_province;

/**
 * @brief One element of the "retData" array of the live radio cities (10).
 */
typedef struct xm_city {
    int32_t id;                         /**< "id", integer. */
    char *city_name;                    /**< "city_name", text. */
    int32_t city_code;                  /**< "city_code", integer. */
} xm_city;

/**
 * @brief Live radio cities (10), from the root object: the result header
 * (xm_common_data) and the "retData" array of cities.
 */
typedef struct xm_live_city {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    xm_city *retData;                   /**< Elements of "retData", retData_count of them. */
} xm_live_city;

/**
 * @brief One element of the "retData" array of a city's live radio stations
 * (11).
 */
typedef struct xm_radio {
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    char *program_name;                 /**< "program_name", text; the programme on air. */
    char *radio_name;                   /**< "radio_name", text. */
    int32_t id;                         /**< "id", integer; the station's id. */
} xm_radio;

/**
 * @brief Live radio stations of a city (11), from the root object: the paged
 * result header (xm_common_page_data) and the "retData" array of stations.
 */
typedef struct xm_live_radio_of_city {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    int32_t total_page;                 /**< "total_page", integer. */
    int32_t current_page;               /**< "current_page", integer. */
    int32_t total_count;                /**< "total_count", integer. */
    xm_radio *retData;                  /**< Elements of "retData", retData_count of them. */
} xm_live_radio_of_city;

/**
 * @brief Current radio (16), from the root object: the header texts, then the
 * station on air from the "retData" object.
 */
typedef struct xm_current_radio_info {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    char *radio_name;                   /**< "radio_name", text. */
    char *rate64TsUrl;                  /**< "rate64TsUrl", text. */
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    char *rate24AacUrl;                 /**< "rate24AacUrl", text. */
    char *rate24TsUrl;                  /**< "rate24TsUrl", text. */
    char *rate64AacUrl;                 /**< "rate64AacUrl", text. */
    char *scheduleId;                   /**< "scheduleId", text (unlike the integer ids). */
    char *program_name;                 /**< "program_name", text. */
    char *radio_desc;                   /**< "radio_desc", text. */
    char *kind;                         /**< "kind", text. */
    int32_t id;                         /**< "id", integer; the station's id. */
} xm_current_radio_info;

/**
 * @brief One element of a ranking's "index_rank_items" array (message type
 * 12).
 */
typedef struct xm_rank_item {
    char *content_type;                 /**< "content_type", text. */
    char *title;                        /**< "title", text. */
    int32_t id;                         /**< "id", integer. */
} xm_rank_item;

/**
 * @brief One element of the "retData" array of the ranking list (12): a
 * ranking.
 */
typedef struct xm_rank {
    char *rank_title;                   /**< "rank_title", text. */
    char *cover_url;                    /**< "cover_url", text. */
    char *rank_content_type;            /**< "rank_content_type", text. */
    char *rank_sub_title;               /**< "rank_sub_title", text. */
    char *rank_first_item_title;        /**< "rank_first_item_title", text. */
    int32_t index_rank_items_count;     /**< Number of elements in index_rank_items. */
    /**
     * Elements of "index_rank_items", index_rank_items_count of them; NULL when missing or no
     * array.
     */
    xm_rank_item *index_rank_items;
    char *rank_period_type;             /**< "rank_period_type", text. */
    char *rank_key;                     /**< "rank_key", text. */
    int32_t category_id;                /**< "category_id", integer. */
    int32_t rank_first_item_id;         /**< "rank_first_item_id", integer. */
    int32_t rank_item_num;              /**< "rank_item_num", integer, as sent; not compared. */
    int32_t rank_order_num;             /**< "rank_order_num", integer. */
    int32_t rank_type;                  /**< "rank_type", integer. */
} xm_rank;

/**
 * @brief Ranking list (12), from the root object: the result header
 * (xm_common_data) and the "retData" array of rankings.
 */
typedef struct xm_rank_list {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    xm_rank *retData;                   /**< Elements of "retData", retData_count of them. */
} xm_rank_list;

/**
 * @brief One element of the "retData" array of a ranking album page (13).
 */
typedef struct xm_rank_album_item {
    char *album_intro;                  /**< "album_intro", text. */
    char *album_tags;                   /**< "album_tags", text. */
    char *album_title;                  /**< "album_title", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    int32_t include_track_count;        /**< "include_track_count", integer. */
    int32_t id;                         /**< "id", integer; the album's id. */
} xm_rank_album_item;

/**
 * @brief Ranking album page (13), from the root object: the paged result
 * header (xm_common_page_data) and the "retData" array of albums.
 */
typedef struct xm_rank_album {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    int32_t total_page;                 /**< "total_page", integer. */
    int32_t current_page;               /**< "current_page", integer. */
    int32_t total_count;                /**< "total_count", integer. */
    xm_rank_album_item *retData;        /**< Elements of "retData", retData_count of them. */
} xm_rank_album;

/**
 * @brief One element of the "retData" array of an album search page (14).
 */
typedef struct xm_search_album {
    char *album_intro;                  /**< "album_intro", text. */
    char *album_tags;                   /**< "album_tags", text. */
    char *album_title;                  /**< "album_title", text. */
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    int32_t include_track_count;        /**< "include_track_count", integer. */
    int32_t id;                         /**< "id", integer; the album's id. */
} xm_search_album;

/**
 * @brief Album search page (14), from the root object: the paged result
 * header (xm_common_page_data) and the "retData" array of albums.
 */
typedef struct xm_search_albums {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    int32_t total_page;                 /**< "total_page", integer. */
    int32_t current_page;               /**< "current_page", integer. */
    int32_t total_count;                /**< "total_count", integer. */
    xm_search_album *retData;           /**< Elements of "retData", retData_count of them. */
} xm_search_albums;

/**
 * @brief The "subordinated_album" object of a found track: the album it
 * belongs to (message type 15).
 */
typedef struct xm_search_track_album {
    int32_t id;                         /**< "id", integer; the album's id. */
    char *album_title;                  /**< "album_title", text. */
} xm_search_track_album;

/**
 * @brief One element of the "retData" array of a track search page (15).
 */
typedef struct xm_search_track {
    char *track_title;                  /**< "track_title", text. */
    char *track_tags;                   /**< "track_tags", text. */
    char *track_intro;                  /**< "track_intro", text. */
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    int32_t duration;                   /**< "duration", integer. */
    int32_t id;                         /**< "id", integer; the track's id. */
    /** The "subordinated_album" object; 0/NULL when not sent. */
    xm_search_track_album subordinated_album;
} xm_search_track;

/**
 * @brief Track search page (15), from the root object: the paged result
 * header (xm_common_page_data) and the "retData" array of tracks.
 */
typedef struct xm_search_tracks {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    int32_t retData_count;              /**< Number of elements in retData. */
    int32_t total_page;                 /**< "total_page", integer. */
    int32_t current_page;               /**< "current_page", integer. */
    int32_t total_count;                /**< "total_count", integer. */
    xm_search_track *retData;           /**< Elements of "retData", retData_count of them. */
} xm_search_tracks;

/**
 * @brief Play progress (17), from the root object: the header texts, then
 * currPos and percent from the "retData" object.
 */
typedef struct xm_play_progress {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    char *currPos;                      /**< "currPos", text: the play position. */
    char *percent;                      /**< "percent", text. */
} xm_play_progress;

/**
 * @brief The "announcer" object in "retData" of a track that started playing
 * (message type 18).
 */
typedef struct xm_announcer {
    char *id;                           /**< "id", text (unlike the integer ids). */
    char *avatar_url;                   /**< "avatar_url", text. */
    char *nickname;                     /**< "nickname", text. */
    char *kind;                         /**< "kind", text. */
} xm_announcer;

/**
 * @brief Track play started (18), from the root object: the header texts,
 * then the track from the "retData" object, which holds the required
 * "announcer" object.
 */
typedef struct xm_track_play_started {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    char *id;                           /**< "id", text: the track's id. */
    char *track_title;                  /**< "track_title", text. */
    char *track_tags;                   /**< "track_tags", text. */
    char *track_intro;                  /**< "track_intro", text. */
    char *cover_url_large;              /**< "cover_url_large", text. */
    char *cover_url_middle;             /**< "cover_url_middle", text. */
    char *cover_url_small;              /**< "cover_url_small", text. */
    char *duration;                     /**< "duration", text (unlike other durations). */
    xm_announcer announcer;             /**< The "announcer" object. */
} xm_track_play_started;

/**
 * @brief Play status (30), from the root object: the header texts, then
 * playerState from the "retData" object.
 */
typedef struct xm_play_status {
    char *interfaceGroup;               /**< "interfaceGroup", text. */
    char *resultCode;                   /**< "resultCode", text. */
    char *resultMsg;                    /**< "resultMsg", text. */
    char *playerState;                  /**< "playerState", text. */
} xm_play_status;

/** @} */

/* ------------------------------------------------------------------------
 * Music player messages
 * ------------------------------------------------------------------------ */

/**
 * @defgroup music Music player messages
 * @brief The records of the music player service's messages, types 21 to 26:
 * song lists and player events. Each payload starts with the music player
 * header baidu_header.
 * @{
 */

/**
 * @brief The header of every music player message, read from the members
 * "taskId", "resCode" and "resMsg" of the root object: the first field of
 * every music player payload record (message types 21, 22, 23, 24, 25 and
 * 26).
 */
typedef struct baidu_header {
    int32_t taskId;                     /**< "taskId", integer. */
    int32_t resCode;                    /**< "resCode", integer; 0 when sent as a JSON string. */
    char *resMsg;                       /**< "resMsg", text. */
} baidu_header;

/**
 * @brief One element of the song array ("mItems" or "newSongsList") of a
 * music list (message type 21).
 */
typedef struct baidu_music_item {
    char *mAlbumId;                     /**< "mAlbumId", text. */
    char *mAlbumTitle;                  /**< "mAlbumTitle", text. */
    char *mArtist;                      /**< "mArtist", text. */
    /** "mFileDuration", text; NULL when sent as a JSON number. */
    char *mFileDuration;
    char *mId;                          /**< "mId", text. */
    char *mPicBig;                      /**< "mPicBig", text. */
    char *mPicPremium;                  /**< "mPicPremium", text. */
    char *mPicSmall;                    /**< "mPicSmall", text. */
    char *mTitle;                       /**< "mTitle", text. */
} baidu_music_item;

/**
 * @brief Music list (21), from the root object: the header, then from the
 * "resContent" object (not read when resCode is -1) the announced count and
 * the songs.
 */
typedef struct baidu_music_list {
    baidu_header header;                /**< The music player header, from the root object. */
    int32_t mCount;                     /**< "mCount", integer, as sent; not compared. */
    int32_t mItems_count;               /**< Number of elements in mItems. */
    /** Elements of "mItems", or of "newSongsList", mItems_count of them; NULL if empty. */
    baidu_music_item *mItems;
} baidu_music_list;

/**
 * @brief Play callback (22), from the root object: the header, then the
 * fields after it from the "resContent" object, read only when resCode is 0.
 *
 * A resCode of 105 reads as 0, with all three fields 0.
 */
typedef struct baidu_play_cb {
    baidu_header header;                /**< The music player header, from the root object. */
    int32_t usable;                     /**< "usable", integer. */
    int32_t currentIndex;               /**< "currentIndex", integer. */
    int32_t durationData;               /**< "durationData", integer. */
} baidu_play_cb;

/**
 * @brief Player status (23), from the root object: the header, then status
 * from the "resContent" object, read only when resCode is 0.
 */
typedef struct baidu_player_status {
    baidu_header header;                /**< The music player header, from the root object. */
    int32_t status;                     /**< "status", integer. */
} baidu_player_status;

/**
 * @brief Play position (24), from the root object: the header, then position
 * from the "resContent" object, read only when resCode is 0.
 */
typedef struct baidu_play_position {
    baidu_header header;                /**< The music player header, from the root object. */
    int32_t position;                   /**< "position", integer. */
} baidu_play_position;

/**
 * @brief Play progress (25), from the root object: the header, then
 * playedTime from the "resContent" object, read only when resCode is 0.
 */
typedef struct baidu_play_progress {
    baidu_header header;                /**< The music player header, from the root object. */
    int32_t playedTime;                 /**< "playedTime", integer. */
} baidu_play_progress;

/**
 * @brief Free play count (26), from the root object: the header, then freeCnt
 * from the "resContent" object, read only when resCode is 0.
 */
typedef struct baidu_play_freecnt {
    baidu_header header;                /**< The music player header, from the root object. */
    char *freeCnt;                      /**< "freeCnt", text; NULL when sent as a number. */
} baidu_play_freecnt;

/** @} */

/* ------------------------------------------------------------------------
 * Envelope and entry points
 * ------------------------------------------------------------------------ */

/**
 * @brief Envelope of one parsed message: the payload record of msg_type, then
 * the type number.
 *
 * Only the payload member named like the type's record is meaningful.
 */
typedef struct vlox_json_msg {
    /** The payload record: the member named like the record of msg_type.
     *  Every member starts at the envelope's address. */
    union {
        struct weather_city weather_city;                           /**< Message type 6001. */
        struct weather_info weather_info;                           /**< Message type 6002. */
        struct team_list team_list;                                 /**< Message type 8001. */
        struct member_list member_list;                             /**< Message type 8005. */
        struct member_loc member_loc;                               /**< Message type 8004. */
        struct news_type news_type;                                 /**< Message type 5001. */
        struct news news;                                           /**< Message type 5004. */
        struct short_msg_type short_msg_type;                       /**< Message type 2002. */
        struct short_msg_list short_msg_list;                       /**< Message type 2003. */
        struct short_msg_detail short_msg_detail;                   /**< Message type 2004. */
        struct msg_single_attach msg_single_attach;                 /**< Message type 2005. */
        struct maintain_list maintain_list;                         /**< Message type 7001. */
        struct maintain_status maintain_status;                     /**< Message type 7002. */
        struct one_key_route one_key_route;                         /**< Message type 3001. */
        struct net_key_search_res net_key_search_res;               /**< Message type 4001. */
        struct net_poi_search_res net_poi_search_res;               /**< Message type 4002. */
        struct net_cross_search_res net_cross_search_res;           /**< Message type 4003. */
        struct send_to_car send_to_car;                             /**< Message type 2006. */
        struct t7q_news_channel t7q_news_channel;/**< Payload of #VLOX_MSG_T7Q_NEWS_CHANNEL (1). */
        struct t7q_news t7q_news;                                   /**< Message type 2. */
        struct t7q_weather_city t7q_weather_city;/**< Payload of #VLOX_MSG_T7Q_WEATHER_CITY (3). */
        struct t7q_weather t7q_weather;                             /**< Message type 4. */
        struct xm_categories_list xm_categories_list;               /**< Message type 5. */
        struct xm_tag_list xm_tag_list;                             /**< Message type 6. */
        struct xm_albums_list xm_albums_list;                       /**< Message type 7. */
        struct xm_albums_browse xm_albums_browse;/**< Payload of #VLOX_MSG_XM_ALBUMS_BROWSE (8). */
        struct xm_live_province xm_live_province;/**< Payload of #VLOX_MSG_XM_LIVE_PROVINCE (9). */
        struct xm_live_city xm_live_city;                           /**< Message type 10. */
        struct xm_live_radio_of_city xm_live_radio_of_city;         /**< Message type 11. */
        struct xm_rank_list xm_rank_list;                           /**< Message type 12. */
        struct xm_rank_album xm_rank_album;                         /**< Message type 13. */
        struct xm_search_albums xm_search_albums;/**< Payload of #VLOX_MSG_XM_SEARCH_ALBUMS (14). */
        struct xm_search_tracks xm_search_tracks;/**< Payload of #VLOX_MSG_XM_SEARCH_TRACKS (15). */
        struct xm_current_radio_info xm_current_radio_info;         /**< Message type 16. */
        struct xm_play_progress xm_play_progress;/**< Payload of #VLOX_MSG_XM_PLAY_PROGRESS (17). */
        struct xm_track_play_started xm_track_play_started;         /**< Message type 18. */
        struct t7q_search_weather_city t7q_search_weather_city;     /**< Message type 19. */
        struct t7q_weather_current_city t7q_weather_current_city;   /**< Message type 20. */
        struct baidu_music_list baidu_music_list;/**< Payload of #VLOX_MSG_BAIDU_MUSIC_LIST (21). */
        struct baidu_play_cb baidu_play_cb;                         /**< Message type 22. */
        struct baidu_player_status baidu_player_status;             /**< Message type 23. */
        struct baidu_play_position baidu_play_position;             /**< Message type 24. */
        struct baidu_play_progress baidu_play_progress;             /**< Message type 25. */
        struct baidu_play_freecnt baidu_play_freecnt;               /**< Message type 26. */
        struct xm_play_status xm_play_status;                       /**< Message type 30. */
        struct net_around_poi_search_res net_around_poi_search_res; /**< Message type 4004. */
    } payload;
    /** One of enum vlox_msg_type: the type the envelope was parsed as.
     *  vlox_delete_json_msg() finds the release operation of the payload by
     *  it, so the application must not change it. */
    int32_t msg_type;
} vlox_json_msg;

#if defined(VLOXMSG_BUILDING) && defined(__GNUC__)
/** Marks the entry points that the library exports (building the library). */
#define VLOX_API __attribute__((visibility("default")))
#else
/** Marks the entry points that the library exports: empty for its users. */
#define VLOX_API
#endif

#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
/** How the header defines its own functions: static inline in C99 and C++. */
#define VLOX_INLINE static inline
#elif defined(__GNUC__)
/** C89 has no inline: GCC and clang take their __inline__ there. */
#define VLOX_INLINE static __inline__
#else
/** Other C89 compilers get a plain static function. */
#define VLOX_INLINE static
#endif

/**
 * @brief Parse one JSON message into a new envelope.
 *
 * Parses @p json as a message of type @p msg_type, fills the type's payload
 * record and prints it on standard output (its dump).
 *
 * @param[in]  json      NUL-terminated JSON text of the message; only read,
 *                       and not referred to after the call.
 * @param[out] msg       Address of the caller's envelope pointer, which
 *                       receives the new envelope on success.
 * @param[in]  msg_type  Message type number (enum vlox_msg_type).
 *
 * @return #VLOX_OK (0) on success, otherwise a negative result code.
 * @retval VLOX_OK           The envelope is in @p *msg; its record has been
 *                           printed.
 * @retval VLOX_ERR_NO_TYPE  No such message type, or any failure of a
 *                           portal, audio content or music player message.
 * @retval VLOX_ERR_NOMEM    Out of memory (see enum vlox_result).
 * @retval VLOX_ERR_PARSE    Not JSON, or a required node of a vehicle
 *                           service message missing or of another type.
 * @retval VLOX_ERR_PARAMS   @p json or @p msg is NULL.
 *
 * Ownership and lifetime: on success @p *msg receives a new envelope owned
 * by the caller, together with every text and block of its record; the
 * caller reads it and gives it to vlox_delete_json_msg() exactly once, and
 * nothing of it is valid after that. On any failure @p *msg is left
 * untouched, nothing stays allocated, and the failure is printed on
 * standard output.
 *
 * Threads: calls on different envelopes may run on different threads at
 * the same time. Each dump and each failure or warning report is written
 * while the library holds standard output's stdio lock, from its first
 * byte to its last (through a buffer of 1 KB: a longer dump goes out in
 * several writes under the same lock), so no other stdio output of the
 * process comes out inside one (the reports and dumps of concurrent calls
 * may still alternate).
 */
VLOX_API int32_t vlox_parse_json_msg(const char *json, vlox_json_msg **msg, int32_t msg_type);

/**
 * @brief Release an envelope and everything its payload record owns.
 *
 * @param[in] msg  An envelope returned by vlox_parse_json_msg() and not yet
 *                 released, or NULL.
 *
 * @return Always 0; vlox_delete_json_msg(NULL) does nothing.
 *
 * Ownership and lifetime: the call frees the envelope and every text and
 * element block of its record; none of them may be used afterwards, and
 * the envelope must not be released twice. The release operation is found
 * by vlox_json_msg.msg_type. Calls on different envelopes may run on
 * different threads at the same time.
 */
VLOX_API int32_t vlox_delete_json_msg(vlox_json_msg *msg);

/**
 * @brief What a result code of vlox_parse_json_msg() means, in words.
 *
 * @param[in] rc  A result code.
 *
 * @return A NUL-terminated text in static storage, never NULL; the caller
 *         neither frees nor changes it. The function is defined in this
 *         header, so it adds no symbol to the library.
 */
VLOX_INLINE const char *vlox_result_text(int32_t rc)
{
    switch (rc) {
    case VLOX_OK:
        return "success";
    case VLOX_ERR_NO_TYPE:
        return "unknown message type, or a failed portal, audio or music player "
               "message";
    case VLOX_ERR_NOMEM:
        return "out of memory";
    case VLOX_ERR_PARSE:
        return "invalid JSON, or a required node missing or of another JSON type";
    case VLOX_ERR_PARAMS:
        return "invalid arguments";
    default:
        return rc < 0 ? "message parse failure" : "unknown result code";
    }
}

#ifdef __cplusplus
}
#endif

#endif /* VLOXMSG_H */
