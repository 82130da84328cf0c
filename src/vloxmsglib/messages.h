// The registered message types, in the dispatch table's search order: the
// one list from which the compiler builds the dispatch table (frame.cpp),
// the declarations of the message operations (vloxmsg_internal.h) and the
// rows of the command-line tool (tools/rows.cpp).
//
// VLOX_MESSAGES(X) expands X(type, family, prefix, name, what) once per type:
//   type    the message type number;
//   family  vehicle, portal, audio or music: the family's parse rules are in
//           FAMILY.cpp, its record descriptions and dump lines in
//           FAMILY_records.h, namespace vlox::FAMILY;
//   prefix  the family's name prefix, t7q_, xm_ or baidu_ (none for the
//           vehicle service);
//   name    the message's name: its payload record is prefix##name, its
//           operations prefix##parse_##name, prefix##free_##name and
//           prefix##dump_##name, the payload's description
//           vlox::family::prefix##name##_desc;
//   what    what the message carries, in words.
//
// The around-POI search result has no number of the service's own: it is
// registered as 4004, after the service's rows.
#ifndef VLOXMSG_MESSAGES_H
#define VLOXMSG_MESSAGES_H

#define VLOX_MESSAGES(X)                                                                           \
    X(6001, vehicle, , weather_city, "weather city list (provinces and their cities)")             \
    X(6002, vehicle, , weather_info, "weather report (cities and their weathers)")                 \
    X(8001, vehicle, , team_list, "driving teams (checks \"getnumber\")")                          \
    X(8005, vehicle, , member_list, "members of a team (checks \"sumnumber\")")                    \
    X(8004, vehicle, , member_loc, "positions of a team's members (checks \"sumnumber\")")         \
    X(5001, vehicle, , news_type, "news types")                                                    \
    X(5004, vehicle, , news, "news items (checks \"sumnumber\")")                                  \
    X(2002, vehicle, , short_msg_type, "short message types (checks \"sumnumber\")")               \
    X(2003, vehicle, , short_msg_list, "short message headers (checks \"sumnumber\")")             \
    X(2004, vehicle, , short_msg_detail,                                                           \
      "short messages in full, with attachments (checks \"sumnumber\")")                           \
    X(2005, vehicle, , msg_single_attach, "the attachments of one message")                        \
    X(7001, vehicle, , maintain_list,                                                              \
      "maintenance records and their check items (checks \"sumnumber\")")                          \
    X(7002, vehicle, , maintain_status, "maintenance status")                                      \
    X(3001, vehicle, , one_key_route, "one-key route, destinations and via points")                \
    X(4001, vehicle, , net_key_search_res, "keyword search result")                                \
    X(4002, vehicle, , net_poi_search_res, "POI search result")                                    \
    X(4003, vehicle, , net_cross_search_res, "crossing search result")                             \
    X(2006, vehicle, , send_to_car, "places and notes sent to the car")                            \
    X(1, portal, t7q_, news_channel, "news channel list")                                          \
    X(2, portal, t7q_, news, "news page (text and image parts, images)")                           \
    X(3, portal, t7q_, weather_city, "weather city list")                                          \
    X(4, portal, t7q_, weather, "weather report and forecast days")                                \
    X(5, audio, xm_, categories_list, "category list")                                             \
    X(6, audio, xm_, tag_list, "tag list")                                                         \
    X(7, audio, xm_, albums_list, "album page")                                                    \
    X(8, audio, xm_, albums_browse, "tracks of an album (none when total_page is 0)")              \
    X(9, audio, xm_, live_province, "live radio provinces")                                        \
    X(10, audio, xm_, live_city, "live radio cities")                                              \
    X(11, audio, xm_, live_radio_of_city, "radio stations of a city (paged)")                      \
    X(12, audio, xm_, rank_list, "rankings, each with its items")                                  \
    X(13, audio, xm_, rank_album, "ranked albums (paged)")                                         \
    X(14, audio, xm_, search_albums, "albums found (paged)")                                       \
    X(15, audio, xm_, search_tracks, "tracks found, with their album (paged)")                     \
    X(16, audio, xm_, current_radio_info, "the station on air and its streams")                    \
    X(17, audio, xm_, play_progress, "play progress")                                              \
    X(18, audio, xm_, track_play_started, "a track started, with its announcer")                   \
    X(19, portal, t7q_, search_weather_city, "weather city search result")                         \
    X(20, portal, t7q_, weather_current_city, "the current weather city")                          \
    X(21, music, baidu_, music_list, "song list")                                                  \
    X(22, music, baidu_, play_cb, "play callback")                                                 \
    X(23, music, baidu_, player_status, "player status")                                           \
    X(24, music, baidu_, play_position, "play position")                                           \
    X(25, music, baidu_, play_progress, "play progress (time played)")                             \
    X(26, music, baidu_, play_freecnt, "free play count")                                          \
    X(30, audio, xm_, play_status, "player state")                                                 \
    X(4004, vehicle, , net_around_poi_search_res, "around-POI search result")

#endif
