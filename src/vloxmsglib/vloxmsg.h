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
 * - Every text (char *) is an owned, NUL-terminated copy, or NULL when the
 *   message did not carry it. A "number text" is the decimal rendering of a
 *   JSON number's integer value, "0" when the number was absent.
 * - Every int32_t count K_count directly precedes its pointer K to a block
 *   of K_count element records. The exceptions are the paged audio header
 *   xm_common_page_data and the paged list records laid out like it, where
 *   total_page, current_page and total_count stand between retData_count
 *   and retData.
 * - Field names follow the JSON keys they are filled from.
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
    VLOX_MSG_WEATHER_CITY = 6001,               /* weather_city */
    VLOX_MSG_WEATHER_INFO = 6002,               /* weather_info */
    VLOX_MSG_TEAM_LIST = 8001,                  /* team_list */
    VLOX_MSG_MEMBER_LIST = 8005,                /* member_list */
    VLOX_MSG_MEMBER_LOC = 8004,                 /* member_loc */
    VLOX_MSG_NEWS_TYPE = 5001,                  /* news_type */
    VLOX_MSG_NEWS = 5004,                       /* news */
    VLOX_MSG_SHORT_MSG_TYPE = 2002,             /* short_msg_type */
    VLOX_MSG_SHORT_MSG_LIST = 2003,             /* short_msg_list */
    VLOX_MSG_SHORT_MSG_DETAIL = 2004,           /* short_msg_detail */
    VLOX_MSG_MSG_SINGLE_ATTACH = 2005,          /* msg_single_attach */
    VLOX_MSG_MAINTAIN_LIST = 7001,              /* maintain_list */
    VLOX_MSG_MAINTAIN_STATUS = 7002,            /* maintain_status */
    VLOX_MSG_ONE_KEY_ROUTE = 3001,              /* one_key_route */
    VLOX_MSG_NET_KEY_SEARCH_RES = 4001,         /* net_key_search_res */
    VLOX_MSG_NET_POI_SEARCH_RES = 4002,         /* net_poi_search_res */
    VLOX_MSG_NET_CROSS_SEARCH_RES = 4003,       /* net_cross_search_res */
    VLOX_MSG_SEND_TO_CAR = 2006,                /* send_to_car */
    VLOX_MSG_T7Q_NEWS_CHANNEL = 1,              /* t7q_news_channel */
    VLOX_MSG_T7Q_NEWS = 2,                      /* t7q_news */
    VLOX_MSG_T7Q_WEATHER_CITY = 3,              /* t7q_weather_city */
    VLOX_MSG_T7Q_WEATHER = 4,                   /* t7q_weather */
    VLOX_MSG_XM_CATEGORIES_LIST = 5,            /* xm_categories_list */
    VLOX_MSG_XM_TAG_LIST = 6,                   /* xm_tag_list */
    VLOX_MSG_XM_ALBUMS_LIST = 7,                /* xm_albums_list */
    VLOX_MSG_XM_ALBUMS_BROWSE = 8,              /* xm_albums_browse */
    VLOX_MSG_XM_LIVE_PROVINCE = 9,              /* xm_live_province */
    VLOX_MSG_XM_LIVE_CITY = 10,                 /* xm_live_city */
    VLOX_MSG_XM_LIVE_RADIO_OF_CITY = 11,        /* xm_live_radio_of_city */
    VLOX_MSG_XM_RANK_LIST = 12,                 /* xm_rank_list */
    VLOX_MSG_XM_RANK_ALBUM = 13,                /* xm_rank_album */
    VLOX_MSG_XM_SEARCH_ALBUMS = 14,             /* xm_search_albums */
    VLOX_MSG_XM_SEARCH_TRACKS = 15,             /* xm_search_tracks */
    VLOX_MSG_XM_CURRENT_RADIO_INFO = 16,        /* xm_current_radio_info */
    VLOX_MSG_XM_PLAY_PROGRESS = 17,             /* xm_play_progress */
    VLOX_MSG_XM_TRACK_PLAY_STARTED = 18,        /* xm_track_play_started */
    VLOX_MSG_T7Q_SEARCH_WEATHER_CITY = 19,      /* t7q_search_weather_city */
    VLOX_MSG_T7Q_WEATHER_CURRENT_CITY = 20,     /* t7q_weather_current_city */
    VLOX_MSG_BAIDU_MUSIC_LIST = 21,             /* baidu_music_list */
    VLOX_MSG_BAIDU_PLAY_CB = 22,                /* baidu_play_cb */
    VLOX_MSG_BAIDU_PLAYER_STATUS = 23,          /* baidu_player_status */
    VLOX_MSG_BAIDU_PLAY_POSITION = 24,          /* baidu_play_position */
    VLOX_MSG_BAIDU_PLAY_PROGRESS = 25,          /* baidu_play_progress */
    VLOX_MSG_BAIDU_PLAY_FREECNT = 26,           /* baidu_play_freecnt */
    VLOX_MSG_XM_PLAY_STATUS = 30,               /* xm_play_status */
    VLOX_MSG_NET_AROUND_POI_SEARCH_RES = 4004   /* net_around_poi_search_res */
};

/* Result codes of vlox_parse_json_msg(). Any other negative value is a
 * message parse failure passed on unchanged. */
enum vlox_result {
    VLOX_OK = 0,            /* success: the out-pointer received the envelope */
    VLOX_ERR_NO_TYPE = -1,  /* unknown message type; also any failure of a
                               portal, audio or music player message */
    VLOX_ERR_NOMEM = -2,    /* out of memory */
    VLOX_ERR_PARSE = -3,    /* text is not JSON, or a required node is
                               missing or of another JSON type */
    VLOX_ERR_PARAMS = -4    /* JSON text or out-pointer is NULL */
};

/* ------------------------------------------------------------------------
 * Vehicle service platform messages
 * ------------------------------------------------------------------------ */

/* One city of a province in the weather city list. */
typedef struct weather_city_city {
    char *id;
    char *city_name;
    char *city_code;
} weather_city_city;

/* One province of the weather city list, with its cities. */
typedef struct weather_city_prov {
    char *id;
    char *prov_name;
    char *prov_code;
    int32_t citys_count;
    weather_city_city *citys;           /* NULL when the province has no cities */
} weather_city_prov;

/* Weather city list (6001): the provinces and their cities. */
typedef struct weather_city {
    int32_t Result_count;
    weather_city_prov *Result;
} weather_city;

/* One weather observation or forecast of a city. */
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

/* The weathers of one city in the weather report. */
typedef struct weather_info_city {
    char *city_code;
    int32_t weathers_count;
    weather_info_weather *weathers;     /* NULL when the city has no weathers */
} weather_info_city;

/* Weather report (6002): the weathers of several cities. */
typedef struct weather_info {
    char *sumnumber;                    /* as sent; not used for counting */
    int32_t result_count;
    weather_info_city *result;
} weather_info;

/* One driving team of the team list. */
typedef struct team_list_team {
    char *team_id;
    char *team_name;
    char *promoter;
    char *intendnum;                    /* number text */
    char *havenum;                      /* number text */
    char *intro;
    char *team_status;
} team_list_team;

/* Team list (8001): the driving teams. */
typedef struct team_list {
    char *sumnumber;                    /* total number of teams, as sent */
    char *getnumber;                    /* teams in this message, as sent */
    int32_t teams_count;
    team_list_team *teams;
} team_list;

/* One member of a team's member list. */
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

/* Member list (8005): the members of a team. */
typedef struct member_list {
    char *sumnumber;                    /* number of members, as sent */
    int32_t members_count;
    member_list_member *members;
} member_list;

/* The location of one team member. */
typedef struct member_loc_member {
    char *member_id;
    char *nickname;
    char *member_sate;
    char *member_lon;
    char *member_lat;
} member_loc_member;

/* Member location (8004): where the members of a team are. */
typedef struct member_loc {
    char *sumnumber;                    /* number of members, as sent */
    int32_t members_count;
    member_loc_member *members;
} member_loc;

/* One news type. */
typedef struct news_type_item {
    char *id;
#ifdef __cplusplus
    char *typename_;                    /* JSON key "typename" */
#else
    char *typename;
#endif
    char *amount;
    char *status;
} news_type_item;

/* News types (5001): the list of news types. */
typedef struct news_type {
    int32_t newstype_count;
    news_type_item *newstype;
} news_type;

/* One news item. */
typedef struct news_item {
    char *id;
    char *title;
    char *content;
    char *news_time;
} news_item;

/* News (5004): a list of news items. */
typedef struct news {
    char *sumnumber;                    /* number of items, as sent */
    int32_t news_count;
    news_item *news;
} news;

/* One item sent to the car. */
typedef struct send_to_car_item {
    char *content;
    char *lon;
    char *lat;
    char *time;
} send_to_car_item;

/* Send to car (2006): places and notes sent to the car. */
typedef struct send_to_car {
    char *sumnumber;                    /* number of items, as sent */
    int32_t sendtocar_body_count;
    send_to_car_item *sendtocar_body;
} send_to_car;

/* One short message type. */
typedef struct short_msg_type_item {
    char *mesgtype_id;
    char *mesgtype_title;
    char *mesgtype_type;
} short_msg_type_item;

/* Short message types (2002): the list of short message types. */
typedef struct short_msg_type {
    char *sumnumber;                    /* number of types, as sent */
    int32_t mesgtypes_count;
    short_msg_type_item *mesgtypes;
} short_msg_type;

/* One entry of a short message list. */
typedef struct short_msg_list_item {
    char *message_id;
    char *message_title;
    char *message_type;
    char *message_type_detail;
    char *message_from;
    char *publish_time;
    char *message_read;
} short_msg_list_item;

/* Short message list (2003): the headers of short messages. */
typedef struct short_msg_list {
    char *sumnumber;                    /* number of messages, as sent */
    int32_t messages_count;
    short_msg_list_item *messages;
} short_msg_list;

/* One multimedia attachment of a short message. */
typedef struct msg_attachment {
    char *message_multimedia_id;
    char *message_multimedia_name;
    char *message_multimedia_type;
    char *message_multimedia_length;
    char *message_multimedia;
} msg_attachment;

/* One short message in full, with its attachments. Unlike the list entry,
 * the type fields follow message_from and publish_time. */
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
    msg_attachment *message_multimedia_body;    /* NULL when there are none */
} short_msg_detail_item;

/* Short message detail (2004): full short messages. */
typedef struct short_msg_detail {
    char *sumnumber;                    /* number of messages, as sent */
    int32_t messages_count;
    short_msg_detail_item *messages;
} short_msg_detail;

/* Single message attachment (2005): the attachments of one message. */
typedef struct msg_single_attach {
    char *message_id;
    int32_t message_multimedia_body_count;
    msg_attachment *message_multimedia_body;
} msg_single_attach;

/* One check item of a maintenance record. */
typedef struct maintain_check_item {
    char *content_key;
    char *content_value;
    char *content_cost;
} maintain_check_item;

/* One maintenance record of the vehicle. */
typedef struct maintain_record {
    char *id;
    char *maintain_date;
    char *maintain_km;
    char *dealer_name;
    char *check_cost;
    char *check_status;
    int32_t check_content_count;
    maintain_check_item *check_content; /* NULL when there are none */
} maintain_record;

/* Maintenance records (7001): the vehicle's maintenance history. */
typedef struct maintain_list {
    char *sumnumber;                    /* number of records, as sent */
    int32_t maintainRecords_count;
    maintain_record *maintainRecords;
} maintain_list;

/* Maintenance status (7002). */
typedef struct maintain_status {
    char *result;
} maintain_status;

/* One via point of a route destination; the place fields are taken from
 * the via's "poiinfo" object and are NULL when it has none. */
typedef struct one_key_route_via {
    char *viaid;
    char *pname;
    char *lon;
    char *lat;
    char *tel;
    char *address;
} one_key_route_via;

/* One destination of a one-key route, with its via points. */
typedef struct one_key_route_destination {
    char *pname;                        /* place name */
    char *lon;
    char *lat;
    char *tel;
    char *address;
    int32_t vias_count;
    one_key_route_via *vias;            /* NULL when there are none */
} one_key_route_destination;

/* One-key route (3001): a route with its destinations. The fields come
 * from the "Result" object. */
typedef struct one_key_route {
    char *navicondition;
    int32_t destination_count;
    one_key_route_destination *destination;
} one_key_route;

/* One place found by a keyword, POI or around-POI search. */
typedef struct net_search_poi {
    char *id;
    char *keyword;
    char *tel;
    char *address;
    char *lon;
    char *lat;
} net_search_poi;

/* One crossing found by a crossing search. */
typedef struct net_search_cross {
    char *id;
    char *street;
    char *street_intersection;
    char *lon;
    char *lat;
} net_search_cross;

/* Keyword search result (4001). */
typedef struct net_key_search_res {
    char *sumnumber;                    /* as sent; never compared */
    int32_t result_count;
    net_search_poi *result;
} net_key_search_res;

/* POI search result (4002). */
typedef struct net_poi_search_res {
    char *sumnumber;                    /* as sent; never compared */
    int32_t result_count;
    net_search_poi *result;
} net_poi_search_res;

/* Crossing search result (4003). */
typedef struct net_cross_search_res {
    char *sumnumber;                    /* as sent; never compared */
    int32_t result_count;
    net_search_cross *result;
} net_cross_search_res;

/* Around-POI search result (4004). */
typedef struct net_around_poi_search_res {
    char *sumnumber;                    /* as sent; never compared */
    int32_t result_count;
    net_search_poi *result;
} net_around_poi_search_res;

/* ------------------------------------------------------------------------
 * Portal content messages
 * ------------------------------------------------------------------------ */

/* Header at the start of every portal message record. */
typedef struct t7q_header {
    char *requestID;
    char *time;
    char *resCode;                      /* NULL when sent as a JSON number */
    char *resMsg;
} t7q_header;

/* One news channel. */
typedef struct t7q_news_channel_item {
    char *channelId;
    char *name;
} t7q_news_channel_item;

/* News channel list (1). */
typedef struct t7q_news_channel {
    t7q_header header;
    int32_t totalNum;                   /* number of channels in channelList */
    t7q_news_channel_item *channelList; /* from "resContent" / "channelList" */
} t7q_news_channel;

/* One part of a news item's content: an image part (height, width, url)
 * or a text part (text). */
typedef struct t7q_news_part {
    char *height;
    char *width;
    char *url;
    char *text;                         /* the element itself, for a text part */
} t7q_news_part;

/* One image of a news item. */
typedef struct t7q_news_image {
    char *height;
    char *width;
    char *url;
} t7q_news_image;

/* One news item of a news page. */
typedef struct t7q_news_item {
    char *channelId;
    char *channelName;
    char *content;
    char *desc;
    int32_t allList_count;
    t7q_news_part *allList;
    int32_t imageurls_count;            /* also 0 when the item has no "allList" */
    t7q_news_image *imageurls;
    char *pubDate;
    char *source;
    char *title;
} t7q_news_item;

/* One page of news items, from "resContent" / "page". */
typedef struct t7q_news_page {
    char *allNum;
    char *allPages;
    char *currentPage;
    int32_t contentlist_count;
    t7q_news_item *contentlist;         /* NULL when the page is empty */
} t7q_news_page;

/* News page (2). */
typedef struct t7q_news {
    t7q_header header;
    t7q_news_page page;
} t7q_news;

/* One city of a portal weather city list. */
typedef struct t7q_weather_city_item {
    char *prov;                         /* set by the city search only */
    char *city;
    char *area_code;                    /* NULL for the current city */
} t7q_weather_city_item;

/* Weather city list (3), from "resContent" / "cityList". */
typedef struct t7q_weather_city {
    t7q_header header;
    int32_t cityList_count;
    t7q_weather_city_item *cityList;
} t7q_weather_city;

/* Weather city search result (19), from the "resContent" array. */
typedef struct t7q_search_weather_city {
    t7q_header header;
    int32_t cityList_count;
    t7q_weather_city_item *cityList;
} t7q_search_weather_city;

/* Current weather city (20): always one city, from "resContent". */
typedef struct t7q_weather_current_city {
    t7q_header header;
    int32_t cityList_count;
    t7q_weather_city_item *cityList;
} t7q_weather_current_city;

/* One day of the weather forecast. */
typedef struct t7q_weather_forecast {
    char *date;
    char *max;
    char *min;
    char *code_d;
    char *txt_d;
} t7q_weather_forecast;

/* Weather report (4). Every field after the header comes from the
 * "resContent" object. */
typedef struct t7q_weather {
    t7q_header header;
    char *city;
    char *date;
    char *time;                         /* the report's time, not the header's */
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
    t7q_weather_forecast *weatherlist;
} t7q_weather;

/* ------------------------------------------------------------------------
 * Audio content messages
 * ------------------------------------------------------------------------ */

/* Common result header of the audio list messages. Every list payload
 * record below has this layout, with retData typed for its elements. */
typedef struct xm_common_data {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    void *retData;
} xm_common_data;

/* Paged result header of the audio paged list messages. Every paged
 * payload record below has this layout, with retData typed for its
 * elements; the paging integers stand between the count and the block. */
typedef struct xm_common_page_data {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    int32_t total_page;
    int32_t current_page;
    int32_t total_count;                /* as sent; not compared */
    void *retData;
} xm_common_page_data;

/* One audio category. */
typedef struct xm_category {
    char *category_name;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t id;
} xm_category;

/* Category list (5). */
typedef struct xm_categories_list {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_category *retData;
} xm_categories_list;

/* One tag. */
typedef struct xm_tag {
    char *tag_name;
} xm_tag;

/* Tag list (6). */
typedef struct xm_tag_list {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_tag *retData;
} xm_tag_list;

/* One album of an album page. */
typedef struct xm_album {
    int32_t id;
    char *album_title;
    char *cover_url_middle;
    char *cover_url_large;
    char *cover_url_small;
    char *album_tags;
    char *album_intro;
} xm_album;

/* Album page (7). */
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

/* The album a browsed track belongs to. */
typedef struct xm_subordinated_album {
    char *album_title;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t id;                         /* the album's id */
} xm_subordinated_album;

/* One track of an album browse page. */
typedef struct xm_browse_track {
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t duration;
    xm_subordinated_album subordinated_album; /* all NULL/0 when not sent */
    int32_t id;                         /* the track's id */
    char *track_title;
} xm_browse_track;

/* Album browse page (8): the tracks of an album. A page with total_page 0
 * carries no tracks: retData is then NULL while retData_count still gives
 * the length of the array that was sent, so test retData before use. */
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

/* One province with live radio. */
typedef struct xm_province {
    char *province_name;
    int32_t province_code;
    int32_t id;
} xm_province;

/* Live radio provinces (9). */
typedef struct xm_live_province {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_province *retData;
} xm_live_province;

/* One city with live radio. */
typedef struct xm_city {
    int32_t id;
    char *city_name;
    int32_t city_code;
} xm_city;

/* Live radio cities (10). */
typedef struct xm_live_city {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_city *retData;
} xm_live_city;

/* One live radio station. */
typedef struct xm_radio {
    char *cover_url_large;
    char *cover_url_small;
    char *program_name;                 /* the programme on air */
    char *radio_name;
    int32_t id;                         /* the station's id */
} xm_radio;

/* Live radio stations of a city (11). */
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

/* Current radio (16): the station on air. The fields after the header
 * texts come from the "retData" object. */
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
    char *scheduleId;
    char *program_name;
    char *radio_desc;
    char *kind;
    int32_t id;                         /* the station's id */
} xm_current_radio_info;

/* One entry of a ranking's item list. */
typedef struct xm_rank_item {
    char *content_type;
    char *title;
    int32_t id;
} xm_rank_item;

/* One ranking. */
typedef struct xm_rank {
    char *rank_title;
    char *cover_url;
    char *rank_content_type;
    char *rank_sub_title;
    char *rank_first_item_title;
    int32_t index_rank_items_count;
    xm_rank_item *index_rank_items;
    char *rank_period_type;
    char *rank_key;
    int32_t category_id;
    int32_t rank_first_item_id;
    int32_t rank_item_num;              /* as sent; not compared */
    int32_t rank_order_num;
    int32_t rank_type;
} xm_rank;

/* Ranking list (12). */
typedef struct xm_rank_list {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    int32_t retData_count;
    xm_rank *retData;
} xm_rank_list;

/* One album of a ranking album page. */
typedef struct xm_rank_album_item {
    char *album_intro;
    char *album_tags;
    char *album_title;
    char *cover_url_middle;
    int32_t include_track_count;
    int32_t id;                         /* the album's id */
} xm_rank_album_item;

/* Ranking album page (13). */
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

/* One album found by an album search. */
typedef struct xm_search_album {
    char *album_intro;
    char *album_tags;
    char *album_title;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t include_track_count;
    int32_t id;                         /* the album's id */
} xm_search_album;

/* Album search page (14). */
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

/* The album a found track belongs to. */
typedef struct xm_search_track_album {
    int32_t id;                         /* the album's id */
    char *album_title;
} xm_search_track_album;

/* One track found by a track search. */
typedef struct xm_search_track {
    char *track_title;
    char *track_tags;
    char *track_intro;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    int32_t duration;
    int32_t id;                         /* the track's id */
    xm_search_track_album subordinated_album; /* 0/NULL when not sent */
} xm_search_track;

/* Track search page (15). */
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

/* Play progress (17); currPos and percent come from "retData". */
typedef struct xm_play_progress {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    char *currPos;                      /* the play position */
    char *percent;
} xm_play_progress;

/* The announcer of a track that started playing. */
typedef struct xm_announcer {
    char *id;
    char *avatar_url;
    char *nickname;
    char *kind;
} xm_announcer;

/* Track play started (18). The fields after the header texts come from
 * the "retData" object. */
typedef struct xm_track_play_started {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    char *id;                           /* the track's id, as text */
    char *track_title;
    char *track_tags;
    char *track_intro;
    char *cover_url_large;
    char *cover_url_middle;
    char *cover_url_small;
    char *duration;                     /* text here, unlike other durations */
    xm_announcer announcer;
} xm_track_play_started;

/* Play status (30); playerState comes from "retData". */
typedef struct xm_play_status {
    char *interfaceGroup;
    char *resultCode;
    char *resultMsg;
    char *playerState;
} xm_play_status;

/* ------------------------------------------------------------------------
 * Music player messages
 * ------------------------------------------------------------------------ */

/* Header at the start of every music player message record. */
typedef struct baidu_header {
    int32_t taskId;
    int32_t resCode;
    char *resMsg;
} baidu_header;

/* One song of a music list. */
typedef struct baidu_music_item {
    char *mAlbumId;
    char *mAlbumTitle;
    char *mArtist;
    char *mFileDuration;
    char *mId;
    char *mPicBig;
    char *mPicPremium;
    char *mPicSmall;
    char *mTitle;
} baidu_music_item;

/* Music list (21). The fields after the header come from "resContent". */
typedef struct baidu_music_list {
    baidu_header header;
    int32_t mCount;                     /* as sent; not compared */
    int32_t mItems_count;
    baidu_music_item *mItems;           /* from "mItems" or "newSongsList" */
} baidu_music_list;

/* Play callback (22). The fields after the header come from
 * "resContent". */
typedef struct baidu_play_cb {
    baidu_header header;
    int32_t usable;
    int32_t currentIndex;
    int32_t durationData;
} baidu_play_cb;

/* Player status (23); status comes from "resContent". */
typedef struct baidu_player_status {
    baidu_header header;
    int32_t status;
} baidu_player_status;

/* Play position (24); position comes from "resContent". */
typedef struct baidu_play_position {
    baidu_header header;
    int32_t position;
} baidu_play_position;

/* Play progress (25); playedTime comes from "resContent". */
typedef struct baidu_play_progress {
    baidu_header header;
    int32_t playedTime;
} baidu_play_progress;

/* Free play count (26); freeCnt comes from "resContent". */
typedef struct baidu_play_freecnt {
    baidu_header header;
    char *freeCnt;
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
    int32_t msg_type;                   /* one of enum vlox_msg_type */
} vlox_json_msg;

#if defined(VLOXMSG_BUILDING) && defined(__GNUC__)
#define VLOX_API __attribute__((visibility("default")))
#else
#define VLOX_API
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
 * threads at the same time; each dump is written with a single call, so
 * the dumps of concurrent calls never interleave.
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
static inline const char *vlox_result_text(int32_t rc)
{
    switch (rc) {
    case VLOX_OK:
        return "success";
    case VLOX_ERR_NO_TYPE:
        return "unknown message type, or a failed portal, audio or music player message";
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
