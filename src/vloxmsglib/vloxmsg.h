/*
 * vloxmsg.h - public interface of libvloxmsg.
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
 *   comment names the JSON object or array element that fills it (the
 *   "root object" is the message's top-level value); a field's comment
 *   says where its key differs, where it can be NULL although its key is
 *   present, or where its kind is not the obvious one. A nested array that
 *   is missing or empty leaves its count 0 and its block NULL unless the
 *   field's comment says otherwise.
 *
 * The records are read-only for the application and are released as a
 * whole by vlox_delete_json_msg().
 */
#ifndef VLOXMSG_H
#define VLOXMSG_H

#include <stdint.h>

/* Version of the library this header belongs to. The major version is the
 * SONAME's (libvloxmsg.so.1): it changes only when a record, a type number,
 * a result code or an entry point changes incompatibly. A minor version
 * registers further message types or adds to this header; a patch version
 * fixes behaviour without changing the interface. */
#define VLOXMSG_VERSION_MAJOR 1
#define VLOXMSG_VERSION_MINOR 0
#define VLOXMSG_VERSION_PATCH 0
#define VLOXMSG_VERSION "1.0.0"

#ifdef __cplusplus
extern "C" {
#endif

/* Message type numbers, passed to vlox_parse_json_msg() and stored in
 * vlox_json_msg.msg_type. */
enum vlox_msg_type {
    VLOX_MSG_WEATHER_CITY = 6001,             /* weather_city */
    VLOX_MSG_WEATHER_INFO = 6002,             /* weather_info */
    VLOX_MSG_TEAM_LIST = 8001,                /* team_list */
    VLOX_MSG_MEMBER_LIST = 8005,              /* member_list */
    VLOX_MSG_MEMBER_LOC = 8004,               /* member_loc */
    VLOX_MSG_NEWS_TYPE = 5001,                /* news_type */
    VLOX_MSG_NEWS = 5004,                     /* news */
    VLOX_MSG_SHORT_MSG_TYPE = 2002,           /* short_msg_type */
    VLOX_MSG_SHORT_MSG_LIST = 2003,           /* short_msg_list */
    VLOX_MSG_SHORT_MSG_DETAIL = 2004,         /* short_msg_detail */
    VLOX_MSG_MSG_SINGLE_ATTACH = 2005,        /* msg_single_attach */
    VLOX_MSG_MAINTAIN_LIST = 7001,            /* maintain_list */
    VLOX_MSG_MAINTAIN_STATUS = 7002,          /* maintain_status */
    VLOX_MSG_ONE_KEY_ROUTE = 3001,            /* one_key_route */
    VLOX_MSG_NET_KEY_SEARCH_RES = 4001,       /* net_key_search_res */
    VLOX_MSG_NET_POI_SEARCH_RES = 4002,       /* net_poi_search_res */
    VLOX_MSG_NET_CROSS_SEARCH_RES = 4003,     /* net_cross_search_res */
    VLOX_MSG_SEND_TO_CAR = 2006,              /* send_to_car */
    VLOX_MSG_T7Q_NEWS_CHANNEL = 1,            /* t7q_news_channel */
    VLOX_MSG_T7Q_NEWS = 2,                    /* t7q_news */
    VLOX_MSG_T7Q_WEATHER_CITY = 3,            /* t7q_weather_city */
    VLOX_MSG_T7Q_WEATHER = 4,                 /* t7q_weather */
    VLOX_MSG_XM_CATEGORIES_LIST = 5,          /* xm_categories_list */
    VLOX_MSG_XM_TAG_LIST = 6,                 /* xm_tag_list */
    VLOX_MSG_XM_ALBUMS_LIST = 7,              /* xm_albums_list */
    VLOX_MSG_XM_ALBUMS_BROWSE = 8,            /* xm_albums_browse */
    VLOX_MSG_XM_LIVE_PROVINCE = 9,            /* xm_live_province */
    VLOX_MSG_XM_LIVE_CITY = 10,               /* xm_live_city */
    VLOX_MSG_XM_LIVE_RADIO_OF_CITY = 11,      /* xm_live_radio_of_city */
    VLOX_MSG_XM_RANK_LIST = 12,               /* xm_rank_list */
    VLOX_MSG_XM_RANK_ALBUM = 13,              /* xm_rank_album */
    VLOX_MSG_XM_SEARCH_ALBUMS = 14,           /* xm_search_albums */
    VLOX_MSG_XM_SEARCH_TRACKS = 15,           /* xm_search_tracks */
    VLOX_MSG_XM_CURRENT_RADIO_INFO = 16,      /* xm_current_radio_info */
    VLOX_MSG_XM_PLAY_PROGRESS = 17,           /* xm_play_progress */
    VLOX_MSG_XM_TRACK_PLAY_STARTED = 18,      /* xm_track_play_started */
    VLOX_MSG_T7Q_SEARCH_WEATHER_CITY = 19,    /* t7q_search_weather_city */
    VLOX_MSG_T7Q_WEATHER_CURRENT_CITY = 20,   /* t7q_weather_current_city */
    VLOX_MSG_BAIDU_MUSIC_LIST = 21,           /* baidu_music_list */
    VLOX_MSG_BAIDU_PLAY_CB = 22,              /* baidu_play_cb */
    VLOX_MSG_BAIDU_PLAYER_STATUS = 23,        /* baidu_player_status */
    VLOX_MSG_BAIDU_PLAY_POSITION = 24,        /* baidu_play_position */
    VLOX_MSG_BAIDU_PLAY_PROGRESS = 25,        /* baidu_play_progress */
    VLOX_MSG_BAIDU_PLAY_FREECNT = 26,         /* baidu_play_freecnt */
    VLOX_MSG_XM_PLAY_STATUS = 30,             /* xm_play_status */
    VLOX_MSG_NET_AROUND_POI_SEARCH_RES = 4004 /* net_around_poi_search_res */
};

/* Result codes of vlox_parse_json_msg(). Any other negative value is a
 * message parse failure passed on unchanged. */
enum vlox_result {
    VLOX_OK = 0,           /* success: the out-pointer received the envelope */
    VLOX_ERR_NO_TYPE = -1, /* unknown message type; also any failure of a
                              portal, audio or music player message, a
                              block that cannot be allocated included */
    VLOX_ERR_NOMEM = -2,   /* out of memory: the envelope or the document
                              tree of any message, or a block of a vehicle
                              service message */
    VLOX_ERR_PARSE = -3,   /* text is not JSON, or a required node is
                              missing or of another JSON type */
    VLOX_ERR_PARAMS = -4   /* JSON text or out-pointer is NULL */
};

/* ------------------------------------------------------------------------
 * Vehicle service platform messages
 * ------------------------------------------------------------------------ */

/* One element of a province's "citys" array. */
typedef struct weather_city_city {
    char *id;
    char *city_name;
    char *city_code;
} weather_city_city;

/* One element of the "Result" array: a province and its cities. */
typedef struct weather_city_prov {
    char *id;
    char *prov_name;
    char *prov_code;
    int32_t citys_count;
    weather_city_city *citys; /* NULL when "citys" is missing or empty */
} weather_city_prov;

/* Weather city list (6001), from the root object: its required "Result"
 * array. */
typedef struct weather_city {
    int32_t Result_count;
    weather_city_prov *Result; /* not NULL, even for an empty array */
} weather_city;

/* One element of a city's "weathers" array: an observation or forecast. */
typedef struct weather_info_weather {
    char *id;
    char *weather_date;
    char *weather_time;
    char *weather_code;
    char *weatherstatus;
    char *temperature;
    char *winddirection;
    char *windstrenth;
} weather_info_weather;

/* One element of the "result" array: a city and its weathers. */
typedef struct weather_info_city {
    char *city_code;
    int32_t weathers_count;
    weather_info_weather *weathers; /* NULL when "weathers" is missing or empty */
} weather_info_city;

/* Weather report (6002), from the root object: "sumnumber" and the
 * required "result" array. */
typedef struct weather_info {
    char *sumnumber; /* as sent; not used for counting */
    int32_t result_count;
    weather_info_city *result; /* not NULL, even for an empty array */
} weather_info;

/* One element of the "teams" array: a driving team. */
typedef struct team_list_team {
    char *team_id;
    char *team_name;
    char *promoter;
    char *intendnum; /* number text */
    char *havenum;   /* number text */
    char *intro;
    char *team_status;
} team_list_team;

/* Team list (8001), from the root object: two announced counts and the
 * required "teams" array. */
typedef struct team_list {
    char *sumnumber; /* total number of teams, as sent */
    char *getnumber; /* teams in this message, as sent */
    int32_t teams_count;
    team_list_team *teams; /* not NULL, even for an empty array */
} team_list;

/* One element of the "members" array of a member list. */
typedef struct member_list_member {
    char *member_id;
    char *member_name;
    char *member_sex;
    char *member_sate;
    char *member_ident;
    char *member_phone;
    char *member_lon;
    char *member_lat;
} member_list_member;

/* Member list (8005), from the root object: "sumnumber" and the required
 * "members" array. */
typedef struct member_list {
    char *sumnumber; /* number of members, as sent */
    int32_t members_count;
    member_list_member *members; /* not NULL, even for an empty array */
} member_list;

/* One element of the "members" array of the member locations. */
typedef struct member_loc_member {
    char *member_id;
    char *nickname;
    char *member_sate;
    char *member_lon;
    char *member_lat;
} member_loc_member;

/* Member locations (8004), from the root object: "sumnumber" and the
 * required "members" array. */
typedef struct member_loc {
    char *sumnumber; /* number of members, as sent */
    int32_t members_count;
    member_loc_member *members; /* not NULL, even for an empty array */
} member_loc;

/* One element of the "newstype" array. The member that holds "typename" is
 * typename_ in C++, where the key is a keyword. */
typedef struct news_type_item {
    char *id;
#ifdef __cplusplus
    char *typename_; /* JSON key "typename" */
#else
    char *typename;
#endif
    char *amount;
    char *status;
} news_type_item;

/* News types (5001), from the root object: its required "newstype" array. */
typedef struct news_type {
    int32_t newstype_count;
    news_type_item *newstype; /* not NULL, even for an empty array */
} news_type;

/* One element of the "news" array. */
typedef struct news_item {
    char *id;
    char *title;
    char *content;
    char *news_time;
} news_item;

/* News (5004), from the root object: "sumnumber" and the required "news"
 * array. */
typedef struct news {
    char *sumnumber; /* number of items, as sent */
    int32_t news_count;
    news_item *news; /* not NULL, even for an empty array */
} news;

/* One element of the "sendtocar_body" array: a place or note sent to the
 * car. */
typedef struct send_to_car_item {
    char *content;
    char *lon;
    char *lat;
    char *time;
} send_to_car_item;

/* Send to car (2006), from the root object: "sumnumber" and the required
 * "sendtocar_body" array. */
typedef struct send_to_car {
    char *sumnumber; /* number of items, as sent */
    int32_t sendtocar_body_count;
    send_to_car_item *sendtocar_body; /* not NULL, even for an empty array */
} send_to_car;

/* One element of the "mesgtypes" array. */
typedef struct short_msg_type_item {
    char *mesgtype_id;
    char *mesgtype_title;
    char *mesgtype_type;
} short_msg_type_item;

/* Short message types (2002), from the root object: "sumnumber" and the
 * required "mesgtypes" array. */
typedef struct short_msg_type {
    char *sumnumber; /* number of types, as sent */
    int32_t mesgtypes_count;
    short_msg_type_item *mesgtypes; /* not NULL, even for an empty array */
} short_msg_type;

/* One element of the "messages" array of the short message list: the
 * header of a message. */
typedef struct short_msg_list_item {
    char *message_id;
    char *message_title;
    char *message_type;
    char *message_type_detail;
    char *message_from;
    char *publish_time;
    char *message_read;
} short_msg_list_item;

/* Short message list (2003), from the root object: "sumnumber" and the
 * required "messages" array. */
typedef struct short_msg_list {
    char *sumnumber; /* number of messages, as sent */
    int32_t messages_count;
    short_msg_list_item *messages; /* not NULL, even for an empty array */
} short_msg_list;

/* One element of a "message_multimedia_body" array (2004, 2005): a
 * multimedia attachment. */
typedef struct msg_attachment {
    char *message_multimedia_id;
    char *message_multimedia_name;
    char *message_multimedia_type;
    char *message_multimedia_length; /* a JSON string, not a number */
    char *message_multimedia;
} msg_attachment;

/* One element of the "messages" array of the short message detail: a
 * message in full, with its attachments. Unlike the list entry, the type
 * fields follow message_from and publish_time. */
typedef struct short_msg_detail_item {
    char *message_id;
    char *message_title;
    char *message_from;
    char *publish_time;
    char *message_type;
    char *message_type_detail;
    char *message_body;
    char *obtainType;
    int32_t message_multimedia_body_count;
    msg_attachment *message_multimedia_body; /* NULL when missing or empty */
} short_msg_detail_item;

/* Short message detail (2004), from the root object: "sumnumber" and the
 * required "messages" array. */
typedef struct short_msg_detail {
    char *sumnumber; /* number of messages, as sent */
    int32_t messages_count;
    short_msg_detail_item *messages; /* not NULL, even for an empty array */
} short_msg_detail;

/* Single message attachment (2005), from the root object: "message_id" and
 * the required "message_multimedia_body" array. */
typedef struct msg_single_attach {
    char *message_id;
    int32_t message_multimedia_body_count;
    msg_attachment *message_multimedia_body; /* not NULL, even for an empty array */
} msg_single_attach;

/* One element of a maintenance record's "check_content" array. */
typedef struct maintain_check_item {
    char *content_key;
    char *content_value;
    char *content_cost;
} maintain_check_item;

/* One element of the "maintainRecords" array: a maintenance record of the
 * vehicle. */
typedef struct maintain_record {
    char *id;
    char *maintain_date;
    char *maintain_km;
    char *dealer_name;
    char *check_cost;
    char *check_status;
    int32_t check_content_count;
    maintain_check_item *check_content; /* NULL when missing or empty */
} maintain_record;

/* Maintenance records (7001), from the root object: "sumnumber" and the
 * required "maintainRecords" array. */
typedef struct maintain_list {
    char *sumnumber; /* number of records, as sent */
    int32_t maintainRecords_count;
    maintain_record *maintainRecords; /* not NULL, even for an empty array */
} maintain_list;

/* Maintenance status (7002), from the root object: its required "result"
 * text. */
typedef struct maintain_status {
    char *result;
} maintain_status;

/* One element of a destination's "vias" array: "viaid", then the place
 * fields, read from the via's "poiinfo" object; they are all NULL when it
 * has none. */
typedef struct one_key_route_via {
    char *viaid;
    char *pname;
    char *lon;
    char *lat;
    char *tel;
    char *address;
} one_key_route_via;

/* One element of the "destination" array: a destination with its via
 * points. */
typedef struct one_key_route_destination {
    char *pname; /* place name */
    char *lon;
    char *lat;
    char *tel;
    char *address;
    int32_t vias_count;
    one_key_route_via *vias; /* NULL when "vias" is missing or empty */
} one_key_route_destination;

/* One-key route (3001): every field comes from the required "Result"
 * object of the root, which holds the required "destination" array. */
typedef struct one_key_route {
    char *navicondition;
    int32_t destination_count;
    one_key_route_destination *destination; /* not NULL, even for an empty array */
} one_key_route;

/* One element of the "result" array of a keyword, POI or around-POI
 * search. */
typedef struct net_search_poi {
    char *id;
    char *keyword;
    char *tel;
    char *address;
    char *lon;
    char *lat;
} net_search_poi;

/* One element of the "result" array of a crossing search. */
typedef struct net_search_cross {
    char *id;
    char *street;
    char *street_intersection;
    char *lon;
    char *lat;
} net_search_cross;

/* Keyword search result (4001), from the root object: "sumnumber" and the
 * required "result" array. */
typedef struct net_key_search_res {
    char *sumnumber; /* as sent; never compared */
    int32_t result_count;
    net_search_poi *result; /* not NULL, even for an empty array */
} net_key_search_res;

/* POI search result (4002), from the root object: "sumnumber" and the
 * required "result" array. */
typedef struct net_poi_search_res {
    char *sumnumber; /* as sent; never compared */
    int32_t result_count;
    net_search_poi *result; /* not NULL, even for an empty array */
} net_poi_search_res;

/* Crossing search result (4003), from the root object: "sumnumber" and the
 * required "result" array. */
typedef struct net_cross_search_res {
    char *sumnumber; /* as sent; never compared */
    int32_t result_count;
    net_search_cross *result; /* not NULL, even for an empty array */
} net_cross_search_res;

/* Around-POI search result (4004), from the root object: "sumnumber" and
 * the required "result" array. */
typedef struct net_around_poi_search_res {
    char *sumnumber; /* as sent; never compared */
    int32_t result_count;
    net_search_poi *result; /* not NULL, even for an empty array */
} net_around_poi_search_res;

/* ------------------------------------------------------------------------
 * Portal content messages
 * ------------------------------------------------------------------------ */

/* The header of every portal message, read from the members "requestID",
 * "time", "resCode" and "resMsg" of the root object: the first field of
 * every portal payload record. */
typedef struct t7q_header {
    char *requestID;
    char *time;
    char *resCode; /* NULL when sent as a JSON number */
    char *resMsg;
} t7q_header;

/* One element of the "channelList" array in "resContent". */
typedef struct t7q_news_channel_item {
    char *channelId;
    char *name;
} t7q_news_channel_item;

/* News channel list (1), from the root object: the header, "totalNum"
 * (beside "resContent", not in it) and the required array "resContent" /
 * "channelList". */
typedef struct t7q_news_channel {
    t7q_header header;
    int32_t totalNum;                   /* set to the array's length when they differ */
    t7q_news_channel_item *channelList; /* not NULL, even for an empty array */
} t7q_news_channel;

/* One element of a news item's "allList" array: an image part (an object
 * with "height", "width" and "url") or a text part (a JSON string). */
typedef struct t7q_news_part {
    char *height; /* NULL for a text part */
    char *width;  /* NULL for a text part */
    char *url;    /* NULL for a text part */
    char *text;   /* the element itself, for a text part */
} t7q_news_part;

/* One element of a news item's "imageurls" array. */
typedef struct t7q_news_image {
    char *height;
    char *width;
    char *url;
} t7q_news_image;

/* One element of the page's "contentlist" array: a news item. Its two
 * arrays stand between desc and pubDate. */
typedef struct t7q_news_item {
    char *channelId;
    char *channelName;
    char *content;
    char *desc;
    int32_t allList_count;
    t7q_news_part *allList;    /* NULL when "allList" is missing or empty */
    int32_t imageurls_count;   /* also 0 when the item has no "allList" */
    t7q_news_image *imageurls; /* NULL then too, or when missing or empty */
    char *pubDate;
    char *source;
    char *title;
} t7q_news_item;

/* The "page" object in "resContent" of a news page, with its required
 * "contentlist" array. */
typedef struct t7q_news_page {
    char *allNum;
    char *allPages;
    char *currentPage;
    int32_t contentlist_count;
    t7q_news_item *contentlist; /* NULL when the array is empty */
} t7q_news_page;

/* News page (2), from the root object: the header, and the page from the
 * required object "resContent" / "page". */
typedef struct t7q_news {
    t7q_header header;
    t7q_news_page page;
} t7q_news;

/* One city: an element of the city array of types 3 and 19, or the
 * "resContent" object itself for the current city (20). */
typedef struct t7q_weather_city_item {
    char *prov; /* set by the city search (19) only */
    char *city;
    char *area_code; /* NULL for the current city (20) */
} t7q_weather_city_item;

/* Weather city list (3), from the root object: the header and the array
 * "resContent" / "cityList". */
typedef struct t7q_weather_city {
    t7q_header header;
    int32_t cityList_count;
    t7q_weather_city_item *cityList;
} t7q_weather_city;

/* Weather city search result (19), from the root object: the header and
 * the "resContent" array. */
typedef struct t7q_search_weather_city {
    t7q_header header;
    int32_t cityList_count;
    t7q_weather_city_item *cityList;
} t7q_search_weather_city;

/* Current weather city (20), from the root object: the header and one
 * city, read from the "resContent" object. */
typedef struct t7q_weather_current_city {
    t7q_header header;
    int32_t cityList_count; /* always 1 */
    t7q_weather_city_item *cityList;
} t7q_weather_current_city;

/* One element of the "weatherlist" array in "resContent": the forecast of
 * one day. */
typedef struct t7q_weather_forecast {
    char *date;
    char *max;
    char *min;
    char *code_d;
    char *txt_d;
} t7q_weather_forecast;

/* Weather report (4), from the root object: the header, then every other
 * field from the "resContent" object, where a member sent as a JSON number
 * instead of a string gives NULL. */
typedef struct t7q_weather {
    t7q_header header;
    char *city;
    char *date;
    char *time; /* the report's time, not the header's */
    char *weather_id;
    char *weather;
    char *temp;
    char *l_tmp;
    char *h_tmp;
    char *wind_direct;
    char *wind_power;
    char *air_quality;
    char *aqi;
    char *co;
    char *no2;
    char *o3;
    char *pm10;
    char *pm25;
    char *so2;
    char *sr;
    char *ss;
    char *spd;
    char *fl;
    char *hum;
    char *pres;
    char *vis;
    char *pop;
    char *pcpn;
    int32_t weatherlist_count;
    t7q_weather_forecast *weatherlist; /* not NULL, even for an empty array */
} t7q_weather;

/* ------------------------------------------------------------------------
 * Audio content messages
 * ------------------------------------------------------------------------ */

/* Result header of the audio list messages, from the root object:
 * "interfaceGroup", "resultCode", "resultMsg" and the "retData" array.
 * Every list payload record below has this layout, with retData typed for
 * its elements. */
typedef struct xm_common_data {
    char *interfaceGroup;
    char *resultCode; /* NULL when sent as a JSON number */
    char *resultMsg;
    int32_t retData_count; /* 0 when "retData" is no array */
    void *retData;         /* the elements of "retData" */
} xm_common_data;

/* Paged result header of the audio paged list messages, from the root
 * object: xm_common_data's members and the paging integers "total_page",
 * "current_page" and "total_count". Every paged payload record below has
 * this layout, with retData typed for its elements; the paging integers
 * stand between the count and the block. */
typedef struct xm_common_page_data {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count; /* 0 when "retData" is no array */
    int32_t total_page;
    int32_t current_page;
    int32_t total_count; /* as sent; not compared */
    void *retData;       /* the elements of "retData" */
} xm_common_page_data;

/* One element of the "retData" array of the category list (5). */
typedef struct xm_category {
    char *category_name;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t id;
} xm_category;

/* Category list (5), from the root object: the result header
 * (xm_common_data) and the "retData" array of categories. */
typedef struct xm_categories_list {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_category *retData;
} xm_categories_list;

/* One element of the "retData" array of the tag list (6). */
typedef struct xm_tag {
    char *tag_name;
} xm_tag;

/* Tag list (6), from the root object: the result header (xm_common_data)
 * and the "retData" array of tags. */
typedef struct xm_tag_list {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_tag *retData;
} xm_tag_list;

/* One element of the "retData" array of an album page (7). */
typedef struct xm_album {
    int32_t id;
    char *album_title;
    char *cover_url_middle;
    char *cover_url_large;
    char *cover_url_small;
    char *album_tags;
    char *album_intro;
} xm_album;

/* Album page (7), from the root object: the paged result header
 * (xm_common_page_data) and the "retData" array of albums. */
typedef struct xm_albums_list {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    int32_t total_page;
    int32_t current_page;
    int32_t total_count;
    xm_album *retData;
} xm_albums_list;

/* The "subordinated_album" object of a browsed track: the album it belongs
 * to. */
typedef struct xm_subordinated_album {
    char *album_title;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t id; /* the album's id */
} xm_subordinated_album;

/* One element of the "retData" array of an album browse page (8): a track. */
typedef struct xm_browse_track {
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t duration;
    xm_subordinated_album subordinated_album; /* all NULL/0 when not sent */
    int32_t id;                               /* the track's id */
    char *track_title;
} xm_browse_track;

/* Album browse page (8), from the root object: the paged result header
 * (xm_common_page_data) and the "retData" array of tracks. A page with
 * total_page 0 carries no tracks: retData is then NULL while retData_count
 * still gives the length of the array that was sent, so test retData
 * before use. */
typedef struct xm_albums_browse {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    int32_t total_page;
    int32_t current_page;
    int32_t total_count;
    xm_browse_track *retData;
} xm_albums_browse;

/* One element of the "retData" array of the live radio provinces (9). */
typedef struct xm_province {
    char *province_name;
    int32_t province_code;
    int32_t id;
} xm_province;

/* Live radio provinces (9), from the root object: the result header
 * (xm_common_data) and the "retData" array of provinces. */
typedef struct xm_live_province {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_province *retData;
} xm_live_province;

/* One element of the "retData" array of the live radio cities (10). */
typedef struct xm_city {
    int32_t id;
    char *city_name;
    int32_t city_code;
} xm_city;

/* Live radio cities (10), from the root object: the result header
 * (xm_common_data) and the "retData" array of cities. */
typedef struct xm_live_city {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_city *retData;
} xm_live_city;

/* One element of the "retData" array of a city's live radio stations (11). */
typedef struct xm_radio {
    char *cover_url_large;
    char *cover_url_small;
    char *program_name; /* the programme on air */
    char *radio_name;
    int32_t id; /* the station's id */
} xm_radio;

/* Live radio stations of a city (11), from the root object: the paged
 * result header (xm_common_page_data) and the "retData" array of stations. */
typedef struct xm_live_radio_of_city {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    int32_t total_page;
    int32_t current_page;
    int32_t total_count;
    xm_radio *retData;
} xm_live_radio_of_city;

/* Current radio (16), from the root object: the header texts, then the
 * station on air from the "retData" object. */
typedef struct xm_current_radio_info {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    char *radio_name;
    char *rate64TsUrl;
    char *cover_url_large;
    char *cover_url_small;
    char *rate24AacUrl;
    char *rate24TsUrl;
    char *rate64AacUrl;
    char *scheduleId; /* text, unlike the integer ids */
    char *program_name;
    char *radio_desc;
    char *kind;
    int32_t id; /* the station's id */
} xm_current_radio_info;

/* One element of a ranking's "index_rank_items" array. */
typedef struct xm_rank_item {
    char *content_type;
    char *title;
    int32_t id;
} xm_rank_item;

/* One element of the "retData" array of the ranking list (12): a ranking. */
typedef struct xm_rank {
    char *rank_title;
    char *cover_url;
    char *rank_content_type;
    char *rank_sub_title;
    char *rank_first_item_title;
    int32_t index_rank_items_count;
    xm_rank_item *index_rank_items; /* NULL when missing or no array */
    char *rank_period_type;
    char *rank_key;
    int32_t category_id;
    int32_t rank_first_item_id;
    int32_t rank_item_num; /* as sent; not compared */
    int32_t rank_order_num;
    int32_t rank_type;
} xm_rank;

/* Ranking list (12), from the root object: the result header
 * (xm_common_data) and the "retData" array of rankings. */
typedef struct xm_rank_list {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_rank *retData;
} xm_rank_list;

/* One element of the "retData" array of a ranking album page (13). */
typedef struct xm_rank_album_item {
    char *album_intro;
    char *album_tags;
    char *album_title;
    char *cover_url_middle;
    int32_t include_track_count;
    int32_t id; /* the album's id */
} xm_rank_album_item;

/* Ranking album page (13), from the root object: the paged result header
 * (xm_common_page_data) and the "retData" array of albums. */
typedef struct xm_rank_album {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    int32_t total_page;
    int32_t current_page;
    int32_t total_count;
    xm_rank_album_item *retData;
} xm_rank_album;

/* One element of the "retData" array of an album search page (14). */
typedef struct xm_search_album {
    char *album_intro;
    char *album_tags;
    char *album_title;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t include_track_count;
    int32_t id; /* the album's id */
} xm_search_album;

/* Album search page (14), from the root object: the paged result header
 * (xm_common_page_data) and the "retData" array of albums. */
typedef struct xm_search_albums {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    int32_t total_page;
    int32_t current_page;
    int32_t total_count;
    xm_search_album *retData;
} xm_search_albums;

/* The "subordinated_album" object of a found track: the album it belongs
 * to. */
typedef struct xm_search_track_album {
    int32_t id; /* the album's id */
    char *album_title;
} xm_search_track_album;

/* One element of the "retData" array of a track search page (15). */
typedef struct xm_search_track {
    char *track_title;
    char *track_tags;
    char *track_intro;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t duration;
    int32_t id;                               /* the track's id */
    xm_search_track_album subordinated_album; /* 0/NULL when not sent */
} xm_search_track;

/* Track search page (15), from the root object: the paged result header
 * (xm_common_page_data) and the "retData" array of tracks. */
typedef struct xm_search_tracks {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    int32_t total_page;
    int32_t current_page;
    int32_t total_count;
    xm_search_track *retData;
} xm_search_tracks;

/* Play progress (17), from the root object: the header texts, then currPos
 * and percent from the "retData" object. */
typedef struct xm_play_progress {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    char *currPos; /* the play position, as text */
    char *percent; /* as text */
} xm_play_progress;

/* The "announcer" object in "retData" of a track that started playing. */
typedef struct xm_announcer {
    char *id; /* text, unlike the integer ids */
    char *avatar_url;
    char *nickname;
    char *kind;
} xm_announcer;

/* Track play started (18), from the root object: the header texts, then
 * the track from the "retData" object, which holds the required
 * "announcer" object. */
typedef struct xm_track_play_started {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    char *id; /* the track's id, as text */
    char *track_title;
    char *track_tags;
    char *track_intro;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    char *duration; /* text here, unlike other durations */
    xm_announcer announcer;
} xm_track_play_started;

/* Play status (30), from the root object: the header texts, then
 * playerState from the "retData" object. */
typedef struct xm_play_status {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    char *playerState;
} xm_play_status;

/* ------------------------------------------------------------------------
 * Music player messages
 * ------------------------------------------------------------------------ */

/* The header of every music player message, read from the members
 * "taskId", "resCode" and "resMsg" of the root object: the first field of
 * every music player payload record. */
typedef struct baidu_header {
    int32_t taskId;
    int32_t resCode; /* 0 when sent as a JSON string */
    char *resMsg;
} baidu_header;

/* One element of the song array ("mItems" or "newSongsList") of a music
 * list. */
typedef struct baidu_music_item {
    char *mAlbumId;
    char *mAlbumTitle;
    char *mArtist;
    char *mFileDuration; /* NULL when sent as a JSON number */
    char *mId;
    char *mPicBig;
    char *mPicPremium;
    char *mPicSmall;
    char *mTitle;
} baidu_music_item;

/* Music list (21), from the root object: the header, then from the
 * "resContent" object (not read when resCode is -1) the announced count
 * and the songs. */
typedef struct baidu_music_list {
    baidu_header header;
    int32_t mCount; /* as sent; not compared */
    int32_t mItems_count;
    baidu_music_item *mItems; /* "mItems", or "newSongsList"; NULL if empty */
} baidu_music_list;

/* Play callback (22), from the root object: the header, then the fields
 * after it from the "resContent" object, read only when resCode is 0. A
 * resCode of 105 reads as 0, with all three fields 0. */
typedef struct baidu_play_cb {
    baidu_header header;
    int32_t usable;
    int32_t currentIndex;
    int32_t durationData;
} baidu_play_cb;

/* Player status (23), from the root object: the header, then status from
 * the "resContent" object, read only when resCode is 0. */
typedef struct baidu_player_status {
    baidu_header header;
    int32_t status;
} baidu_player_status;

/* Play position (24), from the root object: the header, then position from
 * the "resContent" object, read only when resCode is 0. */
typedef struct baidu_play_position {
    baidu_header header;
    int32_t position;
} baidu_play_position;

/* Play progress (25), from the root object: the header, then playedTime
 * from the "resContent" object, read only when resCode is 0. */
typedef struct baidu_play_progress {
    baidu_header header;
    int32_t playedTime;
} baidu_play_progress;

/* Free play count (26), from the root object: the header, then freeCnt
 * from the "resContent" object, read only when resCode is 0. */
typedef struct baidu_play_freecnt {
    baidu_header header;
    char *freeCnt; /* a JSON string; NULL when sent as a number */
} baidu_play_freecnt;

/* ------------------------------------------------------------------------
 * Envelope and entry points
 * ------------------------------------------------------------------------ */

/* Envelope of one parsed message: the payload record of msg_type, then the
 * type number. Only the payload member named like the type's record is
 * meaningful. */
typedef struct vlox_json_msg {
    union {
        struct weather_city weather_city;
        struct weather_info weather_info;
        struct team_list team_list;
        struct member_list member_list;
        struct member_loc member_loc;
        struct news_type news_type;
        struct news news;
        struct short_msg_type short_msg_type;
        struct short_msg_list short_msg_list;
        struct short_msg_detail short_msg_detail;
        struct msg_single_attach msg_single_attach;
        struct maintain_list maintain_list;
        struct maintain_status maintain_status;
        struct one_key_route one_key_route;
        struct net_key_search_res net_key_search_res;
        struct net_poi_search_res net_poi_search_res;
        struct net_cross_search_res net_cross_search_res;
        struct send_to_car send_to_car;
        struct t7q_news_channel t7q_news_channel;
        struct t7q_news t7q_news;
        struct t7q_weather_city t7q_weather_city;
        struct t7q_weather t7q_weather;
        struct xm_categories_list xm_categories_list;
        struct xm_tag_list xm_tag_list;
        struct xm_albums_list xm_albums_list;
        struct xm_albums_browse xm_albums_browse;
        struct xm_live_province xm_live_province;
        struct xm_live_city xm_live_city;
        struct xm_live_radio_of_city xm_live_radio_of_city;
        struct xm_rank_list xm_rank_list;
        struct xm_rank_album xm_rank_album;
        struct xm_search_albums xm_search_albums;
        struct xm_search_tracks xm_search_tracks;
        struct xm_current_radio_info xm_current_radio_info;
        struct xm_play_progress xm_play_progress;
        struct xm_track_play_started xm_track_play_started;
        struct t7q_search_weather_city t7q_search_weather_city;
        struct t7q_weather_current_city t7q_weather_current_city;
        struct baidu_music_list baidu_music_list;
        struct baidu_play_cb baidu_play_cb;
        struct baidu_player_status baidu_player_status;
        struct baidu_play_position baidu_play_position;
        struct baidu_play_progress baidu_play_progress;
        struct baidu_play_freecnt baidu_play_freecnt;
        struct xm_play_status xm_play_status;
        struct net_around_poi_search_res net_around_poi_search_res;
    } payload;
    /* One of enum vlox_msg_type: the type the envelope was parsed as.
     * vlox_delete_json_msg() finds the release operation of the payload by
     * it, so the application must not change it. */
    int32_t msg_type;
} vlox_json_msg;

#if defined(VLOXMSG_BUILDING) && defined(__GNUC__)
#define VLOX_API __attribute__((visibility("default")))
#else
#define VLOX_API
#endif

/* The header's own functions are static inline in C99 and C++. C89 has no
 * inline: GCC and clang take their __inline__ there, other C89 compilers
 * get a plain static function. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define VLOX_INLINE static inline
#elif defined(__GNUC__)
#define VLOX_INLINE static __inline__
#else
#define VLOX_INLINE static
#endif

/**
 * @brief Parse one JSON message into a new envelope.
 *
 * @param json      NUL-terminated JSON text of the message; only read.
 * @param msg       Address of the caller's envelope pointer.
 * @param msg_type  Message type number (enum vlox_msg_type).
 *
 * @return VLOX_OK (0) on success, otherwise a negative result code
 *         (enum vlox_result, or a message parse failure passed on).
 *
 * On success *msg receives a new envelope owned by the caller, which must
 * be given to vlox_delete_json_msg() exactly once; the parsed record has
 * then already been printed on standard output. On any failure *msg is
 * left untouched, nothing stays allocated, and the failure is printed on
 * standard output. Calls on different envelopes may run on different
 * threads at the same time; each dump and each failure or warning report
 * is written with a single call, so another thread's output never splits
 * one (the reports and dumps of concurrent calls may still alternate).
 */
VLOX_API int32_t vlox_parse_json_msg(const char *json, vlox_json_msg **msg, int32_t msg_type);

/**
 * @brief Release an envelope and everything its payload record owns.
 *
 * @param msg  An envelope returned by vlox_parse_json_msg(), or NULL.
 *
 * @return Always 0. vlox_delete_json_msg(NULL) does nothing and returns 0.
 *
 * After the call the envelope and every text and block it held are freed
 * and must not be used. Calls on different envelopes may run on different
 * threads at the same time.
 */
VLOX_API int32_t vlox_delete_json_msg(vlox_json_msg *msg);

/**
 * @brief What a result code of vlox_parse_json_msg() means, in words.
 *
 * @param rc  A result code.
 *
 * @return A static, NUL-terminated text; never NULL. Defined here, so it
 *         adds no symbol to the library.
 */
VLOX_INLINE const char *vlox_result_text(int32_t rc) {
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
