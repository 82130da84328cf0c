// The registered message types, in the dispatch table's search order: the
// one list from which the compiler builds the dispatch table and the
// message operations (frame.cpp), their declarations (vloxmsg_internal.h)
// and the rows of the command-line tool (tools/rows.cpp).
//
// VLOX_MESSAGES(X) expands X(type, constant, family, prefix, name, what) once
// per type:
//   type      the message type number;
//   constant  its constant of enum vlox_msg_type in vloxmsg.h, checked at
//             compile time to equal the number;
//   family    vehicle, portal, audio or music, the namespace vlox::FAMILY of
//             its descriptions: the payload record's description
//             prefix##name##_desc and the family's failure reports (family)
//             in FAMILY_records.h, the message's description
//             prefix##name##_message (dump lines, own code) in FAMILY.cpp;
//   prefix    the family's name prefix, t7q_, xm_ or baidu_ (none for the
//             vehicle service);
//   name      the message's name: its payload record and the member of the
//             envelope's payload union are prefix##name (checked at compile
//             time), its operations prefix##parse_##name, prefix##free_##name
//             and prefix##dump_##name;
//   what      what the message carries, in words.
//
// The around-POI search result has no number of the service's own: it is
// registered as 4004, after the service's rows.
#ifndef VLOXMSG_MESSAGES_H
#define VLOXMSG_MESSAGES_H

#define VLOX_MESSAGES(X)                                                                           \
    X(6001, VLOX_MSG_WEATHER_CITY, vehicle, , weather_city,                                        \
      "weather city list (provinces and their cities)")                                            \
    X(6002, VLOX_MSG_WEATHER_INFO, vehicle, , weather_info,                                        \
      "weather report (cities and their weathers)")                                                \
    X(8001, VLOX_MSG_TEAM_LIST, vehicle, , team_list, "driving teams (checks \"getnumber\")")      \
    X(8005, VLOX_MSG_MEMBER_LIST, vehicle, , member_list,                                          \
      "members of a team (checks \"sumnumber\")")                                                  \
    X(8004, VLOX_MSG_MEMBER_LOC, vehicle, , member_loc,                                            \
      "positions of a team's members (checks \"sumnumber\")")                                      \
    X(5001, VLOX_MSG_NEWS_TYPE, vehicle, , news_type, "news types")                                \
    X(5004, VLOX_MSG_NEWS, vehicle, , news, "news items (checks \"sumnumber\")")                   \
    X(2002, VLOX_MSG_SHORT_MSG_TYPE, vehicle, , short_msg_type,                                    \
      "short message types (checks \"sumnumber\")")                                                \
    X(2003, VLOX_MSG_SHORT_MSG_LIST, vehicle, , short_msg_list,                                    \
      "short message headers (checks \"sumnumber\")")                                              \
    X(2004, VLOX_MSG_SHORT_MSG_DETAIL, vehicle, , short_msg_detail,                                \
      "short messages in full, with attachments (checks \"sumnumber\")")                           \
    X(2005, VLOX_MSG_MSG_SINGLE_ATTACH, vehicle, , msg_single_attach,                              \
      "the attachments of one message")                                                            \
    X(7001, VLOX_MSG_MAINTAIN_LIST, vehicle, , maintain_list,                                      \
      "maintenance records and their check items (checks \"sumnumber\")")                          \
    X(7002, VLOX_MSG_MAINTAIN_STATUS, vehicle, , maintain_status, "maintenance status")            \
    X(3001, VLOX_MSG_ONE_KEY_ROUTE, vehicle, , one_key_route,                                      \
      "one-key route, destinations and via points")                                                \
    X(4001, VLOX_MSG_NET_KEY_SEARCH_RES, vehicle, , net_key_search_res, "keyword search result")   \
    X(4002, VLOX_MSG_NET_POI_SEARCH_RES, vehicle, , net_poi_search_res, "POI search result")       \
    X(4003, VLOX_MSG_NET_CROSS_SEARCH_RES, vehicle, , net_cross_search_res,                        \
      "crossing search result")                                                                    \
    X(2006, VLOX_MSG_SEND_TO_CAR, vehicle, , send_to_car, "places and notes sent to the car")      \
    X(1, VLOX_MSG_T7Q_NEWS_CHANNEL, portal, t7q_, news_channel, "news channel list")               \
    X(2, VLOX_MSG_T7Q_NEWS, portal, t7q_, news, "news page (text and image parts, images)")        \
    X(3, VLOX_MSG_T7Q_WEATHER_CITY, portal, t7q_, weather_city, "weather city list")               \
    X(4, VLOX_MSG_T7Q_WEATHER, portal, t7q_, weather, "weather report and forecast days")          \
    X(5, VLOX_MSG_XM_CATEGORIES_LIST, audio, xm_, categories_list, "category list")                \
    X(6, VLOX_MSG_XM_TAG_LIST, audio, xm_, tag_list, "tag list")                                   \
    X(7, VLOX_MSG_XM_ALBUMS_LIST, audio, xm_, albums_list, "album page")                           \
    X(8, VLOX_MSG_XM_ALBUMS_BROWSE, audio, xm_, albums_browse,                                     \
      "tracks of an album (none when total_page is 0)")                                            \
    X(9, VLOX_MSG_XM_LIVE_PROVINCE, audio, xm_, live_province, "live radio provinces")             \
    X(10, VLOX_MSG_XM_LIVE_CITY, audio, xm_, live_city, "live radio cities")                       \
    X(11, VLOX_MSG_XM_LIVE_RADIO_OF_CITY, audio, xm_, live_radio_of_city,                          \
      "radio stations of a city (paged)")                                                          \
    X(12, VLOX_MSG_XM_RANK_LIST, audio, xm_, rank_list, "rankings, each with its items")           \
    X(13, VLOX_MSG_XM_RANK_ALBUM, audio, xm_, rank_album, "ranked albums (paged)")                 \
    X(14, VLOX_MSG_XM_SEARCH_ALBUMS, audio, xm_, search_albums, "albums found (paged)")            \
    X(15, VLOX_MSG_XM_SEARCH_TRACKS, audio, xm_, search_tracks,                                    \
      "tracks found, with their album (paged)")                                                    \
    X(16, VLOX_MSG_XM_CURRENT_RADIO_INFO, audio, xm_, current_radio_info,                          \
      "the station on air and its streams")                                                        \
    X(17, VLOX_MSG_XM_PLAY_PROGRESS, audio, xm_, play_progress, "play progress")                   \
    X(18, VLOX_MSG_XM_TRACK_PLAY_STARTED, audio, xm_, track_play_started,                          \
      "a track started, with its announcer")                                                       \
    X(19, VLOX_MSG_T7Q_SEARCH_WEATHER_CITY, portal, t7q_, search_weather_city,                     \
      "weather city search result")                                                                \
    X(20, VLOX_MSG_T7Q_WEATHER_CURRENT_CITY, portal, t7q_, weather_current_city,                   \
      "the current weather city")                                                                  \
    X(21, VLOX_MSG_BAIDU_MUSIC_LIST, music, baidu_, music_list, "song list")                       \
    X(22, VLOX_MSG_BAIDU_PLAY_CB, music, baidu_, play_cb, "play callback")                         \
    X(23, VLOX_MSG_BAIDU_PLAYER_STATUS, music, baidu_, player_status, "player status")             \
    X(24, VLOX_MSG_BAIDU_PLAY_POSITION, music, baidu_, play_position, "play position")             \
    X(25, VLOX_MSG_BAIDU_PLAY_PROGRESS, music, baidu_, play_progress,                              \
      "play progress (time played)")                                                               \
    X(26, VLOX_MSG_BAIDU_PLAY_FREECNT, music, baidu_, play_freecnt, "free play count")             \
    X(30, VLOX_MSG_XM_PLAY_STATUS, audio, xm_, play_status, "player state")                        \
    X(4004, VLOX_MSG_NET_AROUND_POI_SEARCH_RES, vehicle, , net_around_poi_search_res,              \
      "around-POI search result")

#endif
