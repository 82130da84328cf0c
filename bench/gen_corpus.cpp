// Deterministic generator of the benchmark corpus.
//
//   gen_corpus OUT_DIR
//
// Writes realistic messages of the portal, audio content, music player and
// vehicle service families into OUT_DIR, one file per message, named
// TYPE_record_variant.json, from about 60 bytes to about 1 MB. The texts
// hold non-ASCII (Chinese, accented Latin, emoji), URLs, and in some files
// the escapes that back-end encoders produce: \uXXXX for every non-ASCII
// character (with surrogate pairs), "\/" in URLs, "\n" and "\"" in prose.
// The same binary always writes the same bytes: a fixed-seed generator and
// no clock, locale or environment input.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// splitmix64: small, fast and identical on every platform.
class rng {
  public:
    // The state is this one number, so equal seeds give equal sequences, and copying an rng, as
    // main does by assignment, copies its position in the sequence.
    explicit rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        // The state moves by a fixed odd step, so it runs through all 2^64 values before
        // repeating. The shifts and multiplications mix the copy z alone; they make neighbouring
        // seeds, as main hands them out, give unlike outputs.
        uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1. n must not be 0, as it is the divisor. The remainder of a 64-bit
    // value favours small results by an amount that does not matter for the small n used here.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
    // Both ends are included: range(-15, 30) asks below(46) for 0 to 45 and adds -15. hi must not
    // be less than lo; hi = lo - 1 would end in below(0).
    int32_t range(int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(below(static_cast<uint32_t>(hi - lo + 1)));
    }
    // N comes from the array type, so a pool can grow or shrink and stay fully covered. A braced
    // list works too; the reference then points into a temporary array and has to be used or
    // copied within the same full expression.
    template <class T, size_t N>
    const T &pick(const T (&a)[N]) {
        return a[below(static_cast<uint32_t>(N))];
    }

  private:
    uint64_t s_;
};

// How an encoder writes strings.
struct style {
    // The decoded text is the same either way, but a 3-byte character grows to 6 bytes and a
    // 4-byte one to 12.
    bool ascii_only = false;   // every non-ASCII character as \uXXXX
    bool escape_slash = false; // "/" as "\/"
    // Empty containers stay on one line as [] or {} even then.
    bool pretty = false;       // newlines and two-space indentation
};

// A streaming JSON writer with the encoder habits of `style`.
class json_writer {
  public:
    // Calls must follow the document: a begin needs its end, and a key needs one value after it.
    // Nothing checks this, so a wrong order yields broken JSON rather than an error.
    explicit json_writer(style st) : st_(st) {}

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // Leaves after_key_ set, so that the value written next gets no comma and no line break of its
    // own.
    void key(std::string_view k) {
        separate();
        put_string(k);
        out_ += st_.pretty ? ": " : ":";
        after_key_ = true;
    }
    void str(std::string_view v) {
        separate();
        put_string(v);
    }
    void num(int64_t v) {
        separate();
        out_ += std::to_string(v);
    }
    void member(std::string_view k, std::string_view v) {
        key(k);
        str(v);
    }
    // An int argument, a literal 0 included, lands here: its conversion to int64_t is a standard
    // one and beats the user-defined one to string_view. A const char * or std::string goes to the
    // overload above.
    void member(std::string_view k, int64_t v) {
        key(k);
        num(v);
    }

    // A reference to the writer's own buffer. The message functions return std::string by value,
    // so the text is copied out before their local writer is destroyed.
    const std::string &text() const { return out_; }

  private:
    void open(char c) {
        // separate() must come first: it needs the flag of the enclosing container, which
        // push_back then covers with that of the new one.
        separate();
        out_ += c;
        first_.push_back(true);
    }
    void close(char c) {
        // The flag is popped before newline(), which takes the depth from first_.size(), so the
        // closing bracket lines up with the line that opened the container. A container must be
        // open here.
        bool empty = first_.back();
        first_.pop_back();
        if (st_.pretty && !empty)
            newline();
        out_ += c;
    }
    // The comma and, when pretty, the line break before a value or a key.
    void separate() {
        // A value after its key: the comma was settled when the key was written. In {"a":1,"b":2}
        // the 1 ends here, while the key b goes on to the comma below.
        if (after_key_) {
            after_key_ = false;
            return;
        }
        // No container is open, so this is the top-level value and there is nothing to separate it
        // from.
        if (first_.empty())
            return;
        if (!first_.back())
            out_ += ',';
        // The first element of a container finds true, writes no comma and clears the flag; those
        // after it find false and write one.
        first_.back() = false;
        if (st_.pretty)
            newline();
    }
    void newline() {
        out_ += '\n';
        // Two spaces per open container: directly inside an array that sits in the top-level
        // object the size is 2 and the indent 4.
        out_.append(2 * first_.size(), ' ');
    }
    // Writes one UTF-16 unit as four lower-case hex digits, the highest first: 0x5317 gives 5, 3,
    // 1, 7 at shifts 12, 8, 4 and 0. Characters above 0xffff need two calls, which put_string
    // makes.
    void put_u(uint32_t unit) {
        static const char hex[] = "0123456789abcdef";
        out_ += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4)
            out_ += hex[(unit >> shift) & 0xf];
    }
    // s must be valid UTF-8: the length of a sequence is taken from its lead byte, and the
    // continuation bytes are not checked.
    void put_string(std::string_view s) {
        out_ += '"';
        for (size_t i = 0; i < s.size();) {
            // Where char is signed, bytes from 0x80 up would be negative and miss the test below
            // without this cast.
            auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80) {
                size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
                if (!st_.ascii_only) {
                    out_.append(s.substr(i, n));
                } else {
                    uint32_t cp = c & (n == 4 ? 0x07 : n == 3 ? 0x0f : 0x1f);
                    for (size_t k = 1; k < n; k++)
                        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
                    // The escape holds 16 bits, so characters beyond 0xffff are split into a
                    // surrogate pair. U+1F3B5 minus 0x10000 is 0xf3b5; its upper bits 0x3c give
                    // d83c and its low ten bits 0x3b5 give dfb5.
                    if (cp >= 0x10000) {
                        cp -= 0x10000;
                        put_u(0xd800 + (cp >> 10));
                        put_u(0xdc00 + (cp & 0x3ff));
                    } else {
                        put_u(cp);
                    }
                }
                // Steps over the whole sequence, so that continuation bytes are not taken for
                // characters of their own.
                i += n;
                continue;
            }
            switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\t':
                out_ += "\\t";
                break;
            case '/':
                out_ += st_.escape_slash ? "\\/" : "/";
                break;
            default:
                if (c < 0x20)
                    put_u(c);
                else
                    out_ += static_cast<char>(c);
            }
            i++;
        }
        out_ += '"';
    }

    style st_;
    std::string out_;
    std::vector<bool> first_; // per open container: no element written yet
    // Set by key() and cleared by the next separate(), so it is true just between a key and its
    // value.
    bool after_key_ = false;
};

// ---------------------------------------------------------------------------
// Word pools
// ---------------------------------------------------------------------------

const char *const provinces[] = {
    "北京市",           "天津市", "河北省",         "山西省",        "内蒙古自治区",
    "辽宁省",           "吉林省", "黑龙江省",       "上海市",        "江苏省",
    "浙江省",           "安徽省", "福建省",         "江西省",        "山东省",
    "河南省",           "湖北省", "湖南省",         "广东省",        "广西壮族自治区",
    "海南省",           "重庆市", "四川省",         "贵州省",        "云南省",
    "西藏自治区",       "陕西省", "甘肃省",         "青海省",        "宁夏回族自治区",
    "新疆维吾尔自治区", "台湾省", "香港特别行政区", "澳门特别行政区"};
// Entry i belongs to entry i of provinces: weather_city reads both with the index p % 34, so order
// and length have to change together. live_province and search_weather_city also count on 34
// provinces.
const char *const province_codes[] = {"BJ", "TJ", "HE", "SX", "NM", "LN", "JL", "HL", "SH",
                                      "JS", "ZJ", "AH", "FJ", "JX", "SD", "HA", "HB", "HN",
                                      "GD", "GX", "HI", "CQ", "SC", "GZ", "YN", "XZ", "SN",
                                      "GS", "QH", "NX", "XJ", "TW", "HK", "MO"};
const char *const name_chars[] = {"安", "平", "阳", "山", "江", "河", "城", "宁", "德", "兴",
                                  "昌", "南", "北", "东", "西", "华", "丰", "清", "源", "泉",
                                  "石", "林", "海", "湖", "云", "金", "长", "永", "新", "高",
                                  "嘉", "定", "泰", "和", "龙", "凤", "武", "文", "宝", "鸡"};
const char *const city_suffixes[] = {"市", "县", "区", "", ""};
// weather_info and portal_weather pick a text here and draw the code beside it separately, from 0
// to 12, so code and text of one entry need not agree.
const char *const weather_status[] = {"晴",     "多云", "阴",     "小雨", "中雨", "大雨",    "阵雨",
                                      "雷阵雨", "小雪", "雨夹雪", "雾",   "霾",   "晴转多云"};
const char *const wind_dirs[] = {"东风",   "南风",   "西风",   "北风",      "东北风",
                                 "东南风", "西南风", "西北风", "无持续风向"};
const char *const wind_strengths[] = {"微风", "<3级", "3-4级", "4-5级", "5-6级"};
// Besides Chinese they hold an accented word and ASCII quotes, which put_string has to escape, so
// prose reaches those paths too. The curly quotes are ordinary non-ASCII characters to it.
const char *const sentences[] = {
    "据新华社报道，今年第一季度全国新能源汽车销量同比增长超过三成。",
    "专家表示，充电基础设施的建设速度仍需进一步加快。",
    "记者从交通运输部获悉，节假日期间高速公路将继续免收小型客车通行费。",
    "受冷空气影响，北方大部地区气温将下降6至8℃，局地有大风降温天气。",
    "The ministry said the new rules take effect on 1 July.",
    "业内人士指出，“智能座舱”已成为消费者购车时关注的重点之一。",
    "该项目总投资约120亿元，预计2026年底建成投运。",
    "Café owners in the old town reported a 15% rise in visitors.",
    "多地出台政策，鼓励居民以旧换新，最高补贴可达1万元。",
    "气象部门提醒，请驾驶员注意路面湿滑，减速慢行。",
    "他说：\"我们会继续推进这项工作。\"",
    "截至目前，已有超过2000家企业提交了申报材料。"};
const char *const news_sources[] = {"新华网",   "人民网",   "央视新闻", "中国新闻网",
                                    "澎湃新闻", "第一财经", "Reuters"};
// news_channel wraps with i % 16, news_page draws 0 to 15 and news_types loops to 16, so at least
// sixteen entries are needed.
const char *const channel_names[] = {"国内焦点", "国际焦点", "财经焦点", "科技焦点",
                                     "体育焦点", "娱乐焦点", "汽车焦点", "军事焦点",
                                     "教育焦点", "健康焦点", "房产焦点", "游戏焦点",
                                     "旅游最新", "社会最新", "文化最新", "互联网最新"};
// The length 24 is repeated in categories_list (i % 24) and rank_list (0 to 23); a shorter pool
// would be read past its end there.
const char *const categories[] = {
    "有声书",   "音乐",     "娱乐",   "相声评书", "儿童",   "3D体验馆", "资讯",     "脱口秀",
    "情感生活", "历史",     "人文",   "英语",     "小语种", "教育培训", "广播剧",   "戏曲",
    "电台",     "商业财经", "IT科技", "健康养生", "旅游",   "汽车",     "动漫游戏", "电影"};
// tag_list repeats the length 28 in its modulo and in the number it appends, so a change of length
// has to be made there as well.
const char *const tag_words[] = {"历史", "人文",   "经典",   "悬疑", "推理",     "武侠", "言情",
                                 "科幻", "励志",   "职场",   "亲子", "睡前故事", "国学", "相声",
                                 "评书", "单田芳", "郭德纲", "流行", "摇滚",     "民谣", "古典",
                                 "爵士", "轻音乐", "Live",   "BBC",  "TED",      "新闻", "财经"};
const char *const title_words[] = {"明朝那些事儿", "三体",     "平凡的世界", "鬼吹灯",
                                   "盗墓笔记",     "三国演义", "红楼梦",     "老人与海",
                                   "Harry Potter", "白鹿原",   "活着",       "围城",
                                   "百年孤独",     "小王子",   "人类简史",   "时间简史"};
const char *const artists[] = {"周杰伦",    "陈奕迅",       "王菲",       "林俊杰",  "邓紫棋",
                               "李健",      "Taylor Swift", "Adele",      "Beyoncé", "Björk",
                               "Sigur Rós", "朴树",         "许巍",       "五月天",  "孙燕姿",
                               "Daft Punk", "坂本龍一",     "Céline Dion"};
// The emoji is a 4-byte UTF-8 character, which takes the surrogate pair path of put_string under
// an ascii_only style.
const char *const song_words[] = {"晴天",     "稻香",           "夜曲",     "十年",   "后来",
                                  "平凡之路", "起风了",         "光年之外", "倔强",   "Hello",
                                  "Yellow",   "夜空中最亮的星", "成都",     "南山南", "Déjà vu",
                                  "Señorita", "🎵 Live",         "小幸运"};

// Names are put together by chance and nothing keeps them distinct, so one message can hold the
// same name twice.
std::string city_name(rng &r) {
    std::string s;
    int n = r.range(2, 3);
    for (int i = 0; i < n; i++)
        s += r.pick(name_chars);
    s += r.pick(city_suffixes);
    return s;
}

// n digits without a leading zero, since the first is drawn from 1 to 9: n = 6 gives 100000 to
// 999999. One digit is written even for n below 1.
std::string digits(rng &r, int n) {
    std::string s;
    s += static_cast<char>('1' + r.below(9));
    for (int i = 1; i < n; i++)
        s += static_cast<char>('0' + r.below(10));
    return s;
}

// Unlike digits() this may start with 0, so the result is an identifier and not a number of fixed
// size.
std::string hex_id(rng &r, int n) {
    static const char hex[] = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < n; i++)
        s += hex[r.below(16)];
    return s;
}

// Pads a single digit with a zero: 7 gives 07, while 23 and longer numbers pass through unchanged.
std::string two(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

std::string date_text(int day_offset) {
    // Days of 2024 from 18 May on; months of 31 days are close enough.
    int month = 5 + (17 + day_offset) / 31;
    // Offset 0 is 18 May: 17 / 31 is 0 and 17 % 31 is 17, so month 5 and day 18. Offset 14 reaches
    // 31 and turns to month 6, day 1.
    int day = 1 + (17 + day_offset) % 31;
    return "2024-" + two(month) + "-" + two(day);
}

std::string timestamp(rng &r, int day_offset) {
    // The compiler chooses the order in which the operands of + are evaluated, so hour, minute and
    // second may take their draws in another order in another build; one binary repeats its own
    // order.
    return date_text(day_offset) + " " + two(r.range(0, 23)) + ":" + two(r.range(0, 59)) + ":" +
           two(r.range(0, 59));
}

// A sentence costs two draws, one for the text and one for the line break, which follows about one
// sentence in five. Sentences can repeat, and the text can end in a line break.
std::string prose(rng &r, int sentences_count) {
    std::string s;
    for (int i = 0; i < sentences_count; i++) {
        s += r.pick(sentences);
        if (r.below(5) == 0)
            s += "\n";
    }
    return s;
}

// The first `chars` characters of a UTF-8 text.
std::string utf8_prefix(const std::string &s, size_t chars) {
    // Steps from lead byte to lead byte, so for valid UTF-8 the cut falls between characters and
    // the result is still fit for put_string. Two characters of 国内焦点 are 6 bytes. A shorter text
    // comes back whole.
    size_t i = 0;
    for (size_t n = 0; i < s.size() && n < chars; n++) {
        auto c = static_cast<unsigned char>(s[i]);
        i += c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    }
    return s.substr(0, i);
}

// The path is drawn anew in each call, even for equal arguments. A caller that needs the same
// image twice has to keep the string, as news_page and albums_browse do.
std::string image_url(rng &r, const char *host, const char *size) {
    return std::string("https://") + host + "/group" + std::to_string(r.range(1, 9)) + "/M0" +
           std::to_string(r.range(0, 9)) + "/" + hex_id(r, 2) + "/" + hex_id(r, 2) + "/" +
           hex_id(r, 24) + "_" + size + ".jpg";
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

void portal_header(json_writer &w, rng &r) {
    // Adds members to the object the caller has open, and opens or closes nothing itself. The hex
    // groups of 8, 4, 4, 4 and 12 digits with their hyphens make 36 characters.
    w.member("requestID", hex_id(r, 8) + "-" + hex_id(r, 4) + "-" + hex_id(r, 4) + "-" +
                              hex_id(r, 4) + "-" + hex_id(r, 12));
    w.member("time", timestamp(r, 0));
    w.member("resCode", "0");
    w.member("resMsg", "成功");
}

// 1: news channel list.
std::string news_channel(rng &r, style st, int channels) {
    json_writer w(st);
    w.begin_object();
    portal_header(w, r);
    // The int takes the number overload, so this count is a JSON number, whereas news_page writes
    // its counts as texts.
    w.member("totalNum", channels);
    w.key("resContent");
    w.begin_object();
    w.key("channelList");
    w.begin_array();
    for (int i = 0; i < channels; i++) {
        w.begin_object();
        w.member("channelId", hex_id(r, 24));
        // From the 17th channel on the names repeat, while the ids are drawn anew for each entry.
        w.member("name", channel_names[i % 16]);
        w.end_object();
    }
    w.end_array();
    w.end_object();
    w.end_object();
    return w.text();
}

// 2: news page; every item carries its content twice, as one text and as
// the parts of "allList" with images between them.
std::string news_page(rng &r, style st, int items) {
    json_writer w(st);
    w.begin_object();
    portal_header(w, r);
    w.key("resContent");
    w.begin_object();
    w.member("ret_code", 0);
    w.key("page");
    w.begin_object();
    // 57 is both the page count and the factor here, so the total fits the page size: 20 items
    // make 1140 over 57 pages. Change the two together.
    w.member("allNum", std::to_string(items * 57));
    w.member("allPages", "57");
    w.member("currentPage", "1");
    w.member("maxResult", std::to_string(items));
    w.key("contentlist");
    w.begin_array();
    for (int i = 0; i < items; i++) {
        // Used for the name alone; channelId is a fresh random id that is not tied to it.
        int channel = r.range(0, 15);
        std::vector<std::string> paragraphs;
        int n = r.range(3, 8);
        std::string content;
        // The paragraphs are kept apart as well as joined, because the same text goes out twice:
        // content is the exact concatenation of the strings in allList.
        for (int p = 0; p < n; p++) {
            paragraphs.push_back(prose(r, r.range(2, 5)));
            content += paragraphs.back();
        }
        std::vector<std::string> images;
        // k is at most 3 and n at least 3, so the loop over the paragraphs below has a place for
        // each image: with n = 5 and k = 2, images follow paragraphs 0 and 1. A k above n would
        // drop images from allList.
        int k = r.range(0, 3);
        for (int j = 0; j < k; j++)
            images.push_back(image_url(r, "img.news.example.cn", "600x400"));
        w.begin_object();
        w.member("channelId", hex_id(r, 24));
        w.member("channelName", channel_names[channel]);
        w.member("content", content);
        // n is at least 3, so paragraphs[0] exists. The limit counts characters, and forty Chinese
        // ones take 120 bytes.
        w.member("desc", utf8_prefix(paragraphs[0], 40));
        // A text and not a JSON boolean; json_writer has no call for booleans.
        w.member("havePic", k > 0 ? "true" : "false");
        w.member("link", "http://news.example.cn/" + date_text(0) + "/" + digits(r, 8) + ".shtml");
        w.member("pubDate", timestamp(r, 0));
        w.member("source", r.pick(news_sources));
        // pick returns a const char * here, and two pointers cannot be added, so the first operand
        // is made a std::string. The same wrapping recurs in the functions below.
        w.member("title", std::string(r.pick(title_words)) + "：" + r.pick(sentences));
        w.key("allList");
        w.begin_array();
        for (int p = 0; p < n; p++) {
            // Strings and objects are mixed in this one array, so a reader has to look at the type
            // of each element.
            w.str(paragraphs[static_cast<size_t>(p)]);
            if (p < k) {
                w.begin_object();
                w.member("height", "400");
                w.member("width", "600");
                w.member("url", images[static_cast<size_t>(p)]);
                w.end_object();
            }
        }
        w.end_array();
        w.key("imageurls");
        w.begin_array();
        // Repeats the images already placed in allList, from the strings kept above.
        for (int j = 0; j < k; j++) {
            w.begin_object();
            w.member("height", "400");
            w.member("width", "600");
            w.member("url", images[static_cast<size_t>(j)]);
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    w.end_object();
    w.end_object();
    return w.text();
}

// Like portal_header it needs an object that is already open. The code is a text here, whereas
// music_list writes its resCode as a number.
void audio_header(json_writer &w, const char *group) {
    w.member("interfaceGroup", group);
    w.member("resultCode", "0");
    w.member("resultMsg", "success");
}

void audio_paging(json_writer &w, int count, int per_page) {
    // Rounds up to whole pages and adds four, to match the four extra pages in total_count: 20
    // items at 20 per page give 1 + 4 = 5 pages and 20 + 80 = 100 items. per_page must not be 0.
    w.member("total_page", (count + per_page - 1) / per_page + 4);
    w.member("current_page", 1);
    w.member("total_count", count + 4 * per_page);
}

// 5: category list.
std::string categories_list(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    audio_header(w, "categories");
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", i + 1);
        w.member("kind", "category");
        // main asks for exactly 24 entries, so each name comes once; a longer list would start
        // over.
        w.member("category_name", categories[i % 24]);
        w.member("cover_url_small", image_url(r, "fdfs.audio.example.com", "small"));
        w.member("cover_url_middle", image_url(r, "fdfs.audio.example.com", "middle"));
        w.member("cover_url_large", image_url(r, "fdfs.audio.example.com", "large"));
        w.member("order_num", i + 1);
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 6: tag list.
std::string tag_list(rng &r, style st, int n) {
    (void)r;
    // Nothing is drawn from r, so the text depends on n and the style alone.
    json_writer w(st);
    w.begin_object();
    audio_header(w, "tags");
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        // The number keeps wrapped names apart: entries 0 to 27 are plain, 28 is the first word
        // with a 2 (28 / 28 + 1), and 119, the last of 120, is word 7 with a 5.
        w.member("tag_name", std::string(tag_words[i % 28]) +
                                 (i >= 28 ? std::to_string(i / 28 + 1) : std::string()));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// One to four words joined by commas in a single string, not a JSON array. They are drawn
// independently, so a word can repeat.
std::string album_tags(rng &r) {
    std::string s;
    int n = r.range(1, 4);
    for (int i = 0; i < n; i++) {
        if (i)
            s += ",";
        s += r.pick(tag_words);
    }
    return s;
}

// 7: album page.
std::string albums_list(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    audio_header(w, "albums");
    // n is passed as the page size too, so the array is one full page out of five. The other paged
    // lists do the same.
    audio_paging(w, n, n);
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", r.range(200000, 9999999));
        w.member("kind", "album");
        w.member("album_title",
                 std::string(r.pick(title_words)) + "（" + r.pick(artists) + "演播）");
        w.member("album_tags", album_tags(r));
        // Two to six sentences of differing length, so the records vary in size.
        w.member("album_intro", prose(r, r.range(2, 6)));
        w.member("cover_url_small", image_url(r, "fdfs.audio.example.com", "small"));
        w.member("cover_url_middle", image_url(r, "fdfs.audio.example.com", "middle"));
        w.member("cover_url_large", image_url(r, "fdfs.audio.example.com", "large"));
        w.member("play_count", r.range(1000, 90000000));
        w.member("include_track_count", r.range(1, 900));
        // The sum is beyond the 32-bit range, so it needs the LL base and the 64-bit number
        // overload; the drawn part alone fits int32_t.
        w.member("updated_at", static_cast<int64_t>(1700000000000LL + r.range(0, 900000000)));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 8: album browse page.
std::string albums_browse(rng &r, style st, int n) {
    json_writer w(st);
    // Drawn once before the loop, because the tracks belong to one album: title and covers repeat
    // in each track, and again with the id in subordinated_album, so much of the message is the
    // same text over and over.
    int album_id = r.range(200000, 9999999);
    std::string album_title = std::string(r.pick(title_words)) + "（全集）";
    std::string small = image_url(r, "fdfs.audio.example.com", "small");
    std::string middle = image_url(r, "fdfs.audio.example.com", "middle");
    std::string large = image_url(r, "fdfs.audio.example.com", "large");
    w.begin_object();
    audio_header(w, "albums_browse");
    audio_paging(w, n, n);
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", r.range(10000000, 99999999));
        w.member("kind", "track");
        // Numbered from 1 in list order after the shared title, so the titles within the page are
        // distinct.
        w.member("track_title", album_title + " 第" + std::to_string(i + 1) + "集");
        w.member("track_tags", album_tags(r));
        w.member("cover_url_small", small);
        w.member("cover_url_middle", middle);
        w.member("cover_url_large", large);
        w.member("duration", r.range(300, 2400));
        w.member("play_url_32", "http://audio.example.com/group" + std::to_string(r.range(1, 9)) +
                                    "/M00/" + hex_id(r, 2) + "/" + hex_id(r, 24) + ".mp3");
        w.member("play_size_32", r.range(1000000, 9000000));
        w.member("play_url_64", "http://audio.example.com/group" + std::to_string(r.range(1, 9)) +
                                    "/M00/" + hex_id(r, 2) + "/" + hex_id(r, 24) + ".m4a");
        w.key("subordinated_album");
        w.begin_object();
        w.member("id", album_id);
        w.member("album_title", album_title);
        w.member("cover_url_small", small);
        w.member("cover_url_middle", middle);
        w.member("cover_url_large", large);
        w.end_object();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

const char *const radio_names[] = {"新闻广播", "交通之声", "经济广播", "音乐调频",
                                   "文艺广播", "城市之声", "旅游广播", "私家车广播",
                                   "故事广播", "农村广播", "体育广播", "都市生活广播",
                                   "Easy FM",  "Hit FM",   "老年之声", "民族之声"};
const char *const programs[] = {"早新闻",   "早高峰",       "午间快报",   "财经观察", "音乐下午茶",
                                "晚高峰",   "夜色温柔",     "汽车加油站", "说天下",   "健康大讲堂",
                                "评书连播", "Top 20 Chart", "相声小品",   "天气预报"};
const char *const rank_kinds[] = {"album", "track", "anchor"};

// 9: provinces with live radio, all of them.
std::string live_province(rng &r, style st) {
    json_writer w(st);
    w.begin_object();
    audio_header(w, "live_provinces");
    w.key("retData");
    w.begin_array();
    // The bound is the length of provinces, which is indexed without a modulo here, so the pool
    // must not become shorter than 34.
    for (int i = 0; i < 34; i++) {
        w.begin_object();
        w.member("id", i + 1);
        w.member("kind", "province");
        // A drawn multiple of 10000, from 110000 to 820000. It is not tied to the name beside it
        // and can occur twice.
        w.member("province_code", r.range(11, 82) * 10000);
        w.member("province_name", provinces[i]);
        w.member("created_at", static_cast<int64_t>(1400000000000LL + r.range(0, 900000000)));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 10: the cities of a province with live radio.
std::string live_city(rng &r, style st, int n) {
    json_writer w(st);
    // Common base of the city codes: 440000 gives 440100, 440200 and so on. Up to 99 cities stay
    // inside the block of 10000.
    int province = r.range(11, 82) * 10000;
    w.begin_object();
    audio_header(w, "live_cities");
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", r.range(1, 999));
        w.member("kind", "city");
        w.member("city_code", province + (i + 1) * 100);
        w.member("city_name", city_name(r));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 11: a page of radio stations.
std::string live_radios(rng &r, style st, int n) {
    json_writer w(st);
    // One city for the whole page, drawn before the loop, so the station names all start alike.
    std::string city = city_name(r);
    w.begin_object();
    audio_header(w, "live_radios");
    audio_paging(w, n, n);
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", r.range(1000, 9999));
        w.member("kind", "radio");
        // The frequency is joined from two draws, 87 to 108 and one decimal, so it runs from 87.0
        // to 108.9.
        w.member("radio_name", city + r.pick(radio_names) + " FM" +
                                   std::to_string(r.range(87, 108)) + "." +
                                   std::to_string(r.range(0, 9)));
        w.member("program_name", r.pick(programs));
        w.member("cover_url_small", image_url(r, "fdfs.audio.example.com", "small"));
        w.member("cover_url_large", image_url(r, "fdfs.audio.example.com", "large"));
        w.member("radio_play_count", r.range(1000, 9000000));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 12: rankings, each with its first `min_items` to `max_items` items.
std::string rank_list(rng &r, style st, int rankings, int min_items, int max_items) {
    json_writer w(st);
    w.begin_object();
    audio_header(w, "ranks");
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < rankings; i++) {
        const char *kind = r.pick(rank_kinds);
        int category = r.range(0, 23);
        // Copied into an int, since pick returns a reference into the temporary array made from
        // the braces.
        int period = r.pick({1, 7, 30});
        // Title and id of the top item are fixed here because they appear twice: in the
        // rank_first_item members and as item 0 of index_rank_items.
        std::string first = std::string(r.pick(title_words)) + "（" + r.pick(artists) + "演播）";
        int first_id = r.range(200000, 9999999);
        w.begin_object();
        // Built from the same kind, period and category as the members below, for example
        // ranking:album:played:7:3, so the key agrees with them.
        w.member("rank_key", std::string("ranking:") + kind + ":played:" + std::to_string(period) +
                                 ":" + std::to_string(category));
        w.member("rank_title", std::string(categories[category]) + "热播榜");
        w.member("rank_sub_title",
                 "最近" + std::to_string(period) + "天播放最多的" + categories[category]);
        w.member("rank_type", r.range(1, 3));
        w.member("rank_content_type", kind);
        w.member("rank_period_type", std::to_string(period));
        w.member("category_id", category);
        w.member("cover_url", image_url(r, "fdfs.audio.example.com", "rank"));
        w.member("rank_first_item_id", first_id);
        w.member("rank_first_item_title", first);
        // A fixed total; index_rank_items below carries just n entries.
        w.member("rank_item_num", 100);
        w.member("rank_order_num", i + 1);
        w.key("index_rank_items");
        w.begin_array();
        int n = r.range(min_items, max_items);
        for (int j = 0; j < n; j++) {
            w.begin_object();
            // Item 0 reuses the values from above and makes no draw. The match with
            // rank_first_item_id needs min_items to be at least 1; main passes 3.
            w.member("id", j == 0 ? first_id : r.range(200000, 9999999));
            w.member("title",
                     j == 0 ? first : std::string(r.pick(title_words)) + " " + r.pick(song_words));
            w.member("content_type", kind);
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 13 and 14: a page of ranked or found albums.
std::string album_page(rng &r, style st, const char *group, int n) {
    // group is the one thing that differs between the two message types, so main has to keep it
    // matched with the number in the file name.
    json_writer w(st);
    w.begin_object();
    audio_header(w, group);
    audio_paging(w, n, n);
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", r.range(200000, 9999999));
        w.member("kind", "album");
        w.member("album_title",
                 std::string(r.pick(title_words)) + "（" + r.pick(artists) + "演播）");
        w.member("album_tags", album_tags(r));
        w.member("album_intro", prose(r, r.range(1, 4)));
        w.member("cover_url_small", image_url(r, "fdfs.audio.example.com", "small"));
        w.member("cover_url_middle", image_url(r, "fdfs.audio.example.com", "middle"));
        w.member("cover_url_large", image_url(r, "fdfs.audio.example.com", "large"));
        w.member("include_track_count", r.range(1, 900));
        w.member("play_count", r.range(1000, 90000000));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 15: a page of found tracks, each with its album.
std::string search_tracks(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    audio_header(w, "search_tracks");
    audio_paging(w, n, n);
    w.key("retData");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        // A new album per track, unlike albums_browse. The track title and subordinated_album use
        // this one string, so they agree.
        std::string album = std::string(r.pick(title_words)) + "（全集）";
        w.begin_object();
        w.member("id", r.range(10000000, 99999999));
        w.member("kind", "track");
        w.member("track_title", album + " 第" + std::to_string(r.range(1, 300)) + "集");
        w.member("track_tags", album_tags(r));
        w.member("track_intro", prose(r, r.range(1, 2)));
        w.member("cover_url_small", image_url(r, "fdfs.audio.example.com", "small"));
        w.member("cover_url_middle", image_url(r, "fdfs.audio.example.com", "middle"));
        w.member("cover_url_large", image_url(r, "fdfs.audio.example.com", "large"));
        w.member("duration", r.range(300, 2400));
        w.member("play_count", r.range(1000, 9000000));
        w.key("subordinated_album");
        w.begin_object();
        w.member("id", r.range(200000, 9999999));
        w.member("album_title", album);
        w.end_object();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 16: the station on air with its stream URLs.
std::string current_radio_info(rng &r, style st) {
    json_writer w(st);
    int id = r.range(1000, 9999);
    // Common start of the four stream URLs; it holds the same number as the id member.
    std::string stream = "http://live.audio.example.com/live/" + std::to_string(id) + "/";
    w.begin_object();
    audio_header(w, "live_radio");
    w.key("retData");
    w.begin_object();
    w.member("id", id);
    w.member("kind", "radio");
    w.member("radio_name", city_name(r) + r.pick(radio_names));
    w.member("radio_desc", prose(r, 2));
    w.member("program_name", r.pick(programs));
    w.member("scheduleId", digits(r, 8));
    w.member("rate24AacUrl", stream + "24.m3u8");
    w.member("rate24TsUrl", stream + "24.ts");
    w.member("rate64AacUrl", stream + "64.m3u8");
    w.member("rate64TsUrl", stream + "64.ts");
    w.member("cover_url_small", image_url(r, "fdfs.audio.example.com", "small"));
    w.member("cover_url_large", image_url(r, "fdfs.audio.example.com", "large"));
    w.member("radio_play_count", r.range(1000, 9000000));
    w.end_object();
    w.end_object();
    return w.text();
}

// 17: the play position of the current track.
std::string play_progress(rng &r, style st) {
    json_writer w(st);
    int pos = r.range(0, 2400);
    w.begin_object();
    audio_header(w, "player_progress");
    w.key("retData");
    w.begin_object();
    w.member("currPos", std::to_string(pos));
    // Integer division drops the fraction: 1199 gives 119900 / 2400 = 49, and 100 is reached at
    // 2400 alone. The divisor must stay equal to the upper bound of pos, or the percentage could
    // pass 100.
    w.member("percent", std::to_string(pos * 100 / 2400));
    w.end_object();
    w.end_object();
    return w.text();
}

// 18: a track that started playing, with its announcer.
std::string track_play_started(rng &r, style st) {
    json_writer w(st);
    w.begin_object();
    audio_header(w, "player_track_started");
    w.key("retData");
    w.begin_object();
    // id and duration are texts here, while albums_browse and search_tracks write them as numbers,
    // so a reader meets both forms under the same names.
    w.member("id", digits(r, 8));
    w.member("kind", "track");
    w.member("track_title",
             std::string(r.pick(title_words)) + " 第" + std::to_string(r.range(1, 300)) + "集");
    w.member("track_tags", album_tags(r));
    w.member("track_intro", prose(r, 2));
    w.member("cover_url_small", image_url(r, "fdfs.audio.example.com", "small"));
    w.member("cover_url_middle", image_url(r, "fdfs.audio.example.com", "middle"));
    w.member("cover_url_large", image_url(r, "fdfs.audio.example.com", "large"));
    w.member("duration", std::to_string(r.range(300, 2400)));
    w.key("announcer");
    w.begin_object();
    w.member("id", digits(r, 7));
    w.member("kind", "user");
    w.member("nickname", r.pick(artists));
    w.member("avatar_url", image_url(r, "fdfs.audio.example.com", "avatar"));
    w.end_object();
    w.end_object();
    w.end_object();
    return w.text();
}

// 30: the player state.
std::string play_status(rng &r, style st) {
    json_writer w(st);
    w.begin_object();
    audio_header(w, "player_status");
    w.key("retData");
    w.begin_object();
    // The temporary array from the braces lasts until the end of this statement, which is long
    // enough for member() to copy the text.
    w.member("playerState", r.pick({"playing", "paused", "stopped", "buffering"}));
    w.end_object();
    w.end_object();
    return w.text();
}

// 21: music list; resCode -1 is the service's "no result".
std::string music_list(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    w.member("taskId", r.range(1, 65535));
    // A negative n selects the form without a result: code, text and the absence of resContent all
    // hang on it. n = 0 is another case, a success with mCount 0 and an empty mItems.
    w.member("resCode", n < 0 ? -1 : 0);
    w.member("resMsg", n < 0 ? "no result" : "success");
    if (n >= 0) {
        w.key("resContent");
        w.begin_object();
        w.member("mCount", n);
        w.key("mItems");
        w.begin_array();
        for (int i = 0; i < n; i++) {
            // Drawn once per item, so the three picture members share it and differ in the size
            // suffix alone.
            std::string pic = "http://qukufile.music.example.cn/data2/pic/" + digits(r, 9) + "/" +
                              digits(r, 9) + ".jpg@s_";
            w.begin_object();
            w.member("mAlbumId", digits(r, 9));
            w.member("mAlbumTitle", std::string(r.pick(song_words)) + " (Deluxe Edition)");
            w.member("mArtist", r.pick(artists));
            w.member("mFileDuration", std::to_string(r.range(120, 420)));
            w.member("mId", digits(r, 9));
            w.member("mPicBig", pic + "1,w_150,h_150");
            w.member("mPicPremium", pic + "1,w_500,h_500");
            w.member("mPicSmall", pic + "1,w_90,h_90");
            // About one title in four gets the suffix.
            w.member("mTitle", std::string(r.pick(song_words)) +
                                   (r.below(4) == 0 ? " (Live)" : std::string()));
            w.member("mHasMv", static_cast<int64_t>(r.below(2)));
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_object();
    return w.text();
}

// 6001: weather city list; every province gets about `per_prov` cities.
std::string weather_city(rng &r, style st, int provs, int per_prov) {
    json_writer w(st);
    w.begin_object();
    w.key("Result");
    w.begin_array();
    for (int p = 0; p < provs; p++) {
        w.begin_object();
        w.member("id", std::to_string(p + 1));
        w.member("prov_name", provinces[p % 34]);
        w.member("prov_code", province_codes[p % 34]);
        w.key("citys");
        w.begin_array();
        // The count varies by about half around per_prov: 12 gives 7 to 18, and 88 gives 45 to
        // 132. With 0 no number is drawn and citys is written as an empty array.
        int n = per_prov > 0 ? r.range(per_prov / 2 + 1, per_prov * 3 / 2) : 0;
        for (int c = 0; c < n; c++) {
            w.begin_object();
            // Province and city share one number: the fifth city of the second province is 2005.
            // Ids stay distinct up to 1000 cities per province.
            w.member("id", std::to_string((p + 1) * 1000 + c + 1));
            w.member("city_name", city_name(r));
            // c can pass 99, so it is split into hundreds and a two-digit rest: c = 131 in the
            // first province gives 101, 01, 01 and 31. The code keeps its nine digits that way.
            w.member("city_code", "101" + two(p + 1) + two(c / 100) + two(c % 100));
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 6002: weather report; `periods` entries per city (8 a day, every 3 hours).
std::string weather_info(rng &r, style st, int cities, int periods) {
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", std::to_string(cities));
    w.key("result");
    w.begin_array();
    // Runs on across the cities instead of restarting, so an id is unique in the whole message.
    int id = 1;
    for (int c = 0; c < cities; c++) {
        w.begin_object();
        w.member("city_code", "101" + digits(r, 6));
        w.key("weathers");
        w.begin_array();
        // One base per city; the periods stray at most 4 degrees from it, so the values of a city
        // stay close together.
        int temp = r.range(-15, 30);
        for (int k = 0; k < periods; k++) {
            w.begin_object();
            w.member("id", std::to_string(id++));
            // Eight entries fill a day: k = 9 is day 1 at 03:00, and a run of 28 periods ends on
            // day 3 at 09:00.
            w.member("weather_date", date_text(k / 8));
            w.member("weather_time", two(k % 8 * 3) + ":00");
            w.member("weather_code", two(static_cast<int>(r.below(13))));
            w.member("weatherstatus", r.pick(weather_status));
            w.member("temperature", std::to_string(temp + r.range(-4, 4)));
            w.member("winddirection", r.pick(wind_dirs));
            w.member("windstrenth", r.pick(wind_strengths));
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// ---------------------------------------------------------------------------
// Vehicle service lists beyond the weather
// ---------------------------------------------------------------------------

const char *const surnames[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄", "周", "吴",
                                "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const char *const given_names[] = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军",
                                   "洋", "勇", "艳", "杰", "娟", "涛", "明", "超"};
const char *const team_words[] = {"京郊自驾游车队", "川藏线318",  "海南环岛", "新能源车友会",
                                  "周末露营团",     "越野俱乐部", "亲子出游", "长城骑行后援"};
const char *const dealers[] = {"北京朝阳4S店", "北京海淀4S店", "上海浦东服务中心",
                               "广州天河特约维修站", "成都武侯4S店"};
const char *const check_items[] = {"更换机油",   "更换机油滤清器", "检查轮胎",   "空调滤芯",
                                   "检查刹车片", "更换火花塞",     "检查蓄电池", "四轮定位",
                                   "更换刹车油", "检查冷却液",     "清洗节气门", "检查灯光"};
const char *const place_words[] = {"充电站", "停车场", "加油站", "星巴克",   "肯德基",
                                   "医院",   "酒店",   "银行",   "购物中心", "地铁站"};
const char *const streets[] = {"长安街",   "建国路", "东三环中路", "中关村大街", "王府井大街",
                               "朝阳北路", "学院路", "西二环",     "金融大街",   "望京街"};

// Whether a second given name is appended is itself a draw, so the number of draws varies and
// shifts whatever is taken from r afterwards.
std::string person(rng &r) {
    return std::string(r.pick(surnames)) + r.pick(given_names) +
           (r.below(2) ? r.pick(given_names) : "");
}

// A text with six decimals. digits() does not start with 0, so the fraction is at least .1: whole
// = 116 gives values from 113.1 to just under 120.
std::string coordinate(rng &r, int whole) {
    return std::to_string(whole + r.range(-3, 3)) + "." + digits(r, 6);
}

// 8001: team list.
std::string team_list(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    // The total is set 40 above the teams present, as if this were part of a longer list;
    // getnumber is the count in the array.
    w.member("sumnumber", std::to_string(n + 40));
    w.member("getnumber", std::to_string(n));
    w.key("teams");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        // Kept in a variable because it bounds havenum, which lies between 1 and this value.
        int intend = r.range(4, 30);
        w.begin_object();
        w.member("team_id", "T2026" + digits(r, 7));
        w.member("team_name", std::string(r.pick(team_words)) + std::to_string(i + 1) + "队");
        w.member("promoter", person(r));
        w.member("intendnum", intend);
        w.member("havenum", r.range(1, intend));
        w.member("intro", prose(r, r.range(1, 2)));
        w.member("team_status", std::to_string(r.range(0, 2)));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 8005: member list; 8004: member locations.
std::string member_list(rng &r, style st, int n, bool locations) {
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", std::to_string(n));
    w.key("members");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        // Consecutive from 10001, so the ids are unique and follow the list order.
        w.member("member_id", std::to_string(10001 + i));
        // Both message types share this loop. The location form has a nickname in place of name
        // and sex, and leaves out role and phone further down; state and position are common to
        // both.
        if (locations) {
            w.member("nickname", person(r));
        } else {
            w.member("member_name", person(r));
            w.member("member_sex", r.below(2) ? "男" : "女");
        }
        w.member("member_sate", std::to_string(r.below(2)));
        if (!locations) {
            // The role goes by position: the first record is the leader, so a non-empty list has
            // exactly one.
            w.member("member_ident", i == 0 ? "队长" : "队员");
            // 13 and nine drawn digits make eleven in all.
            w.member("member_phone", "13" + digits(r, 9));
        }
        w.member("member_lon", coordinate(r, 116));
        w.member("member_lat", coordinate(r, 39));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 5001: news types; 5004: news.
std::string news_types(rng &r, style st) {
    json_writer w(st);
    w.begin_object();
    w.key("newstype");
    w.begin_array();
    for (int i = 0; i < 16; i++) {
        w.begin_object();
        w.member("id", std::to_string(i + 1));
        // Two characters drop the rest of the channel name: 国内焦点 becomes 国内, and 互联网最新 becomes 互联.
        w.member("typename", utf8_prefix(channel_names[i], 2));
        w.member("amount", std::to_string(r.range(0, 300)));
        w.member("status", "1");
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// Unlike in news_page the text is written once per item, with no parts or images.
std::string vehicle_news(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", std::to_string(n));
    w.key("news");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", digits(r, 6));
        w.member("title", std::string(r.pick(title_words)) + "：" + r.pick(sentences));
        w.member("content", prose(r, r.range(3, 8)));
        w.member("news_time", timestamp(r, 0));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 2002: short message types.
std::string short_msg_types(rng &r, style st) {
    (void)r;
    // titles and kinds are read with one index, so they have to keep the same order and length.
    // Their length 5 is repeated in sumnumber and in the loop.
    static const char *const titles[] = {"系统通知", "保养提醒", "车队消息", "活动推广",
                                         "违章提醒"};
    static const char *const kinds[] = {"system", "maintain", "team", "promotion", "violation"};
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", "5");
    w.key("mesgtypes");
    w.begin_array();
    for (int i = 0; i < 5; i++) {
        w.begin_object();
        w.member("mesgtype_id", std::to_string(i + 1));
        w.member("mesgtype_title", titles[i]);
        w.member("mesgtype_type", kinds[i]);
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// Adds one complete object to the array the caller has open. k serves the id alone, which counts
// from A1.
void attachment(json_writer &w, rng &r, int k) {
    static const char *const kinds[] = {"image", "audio", "video"};
    static const char *const ext[] = {".jpg", ".amr", ".mp4"};
    // One draw picks type and extension together, so image goes with .jpg, audio with .amr and
    // video with .mp4, in the name and in the URL.
    int kind = r.range(0, 2);
    w.begin_object();
    w.member("message_multimedia_id", "A" + std::to_string(k + 1));
    w.member("message_multimedia_name", std::string(r.pick(check_items)) + ext[kind]);
    w.member("message_multimedia_type", kinds[kind]);
    w.member("message_multimedia_length", digits(r, r.range(4, 7)));
    w.member("message_multimedia",
             "https://msg.telematics.example.cn/attach/" + hex_id(r, 16) + ext[kind]);
    w.end_object();
}

// 2003: short message list; 2004: short messages in full, with attachments.
std::string short_msgs(rng &r, style st, int n, bool detail) {
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", std::to_string(n));
    w.key("messages");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        // Drawn here for both forms, which write it at different places: before message_from in
        // the list, after publish_time in the detail.
        int type = r.range(1, 5);
        w.begin_object();
        w.member("message_id", "M2026" + digits(r, 8));
        // The limit counts characters, so a Chinese title takes up to 48 bytes and an English one
        // 16.
        w.member("message_title", utf8_prefix(r.pick(sentences), 16));
        if (!detail) {
            w.member("message_type", std::to_string(type));
            w.member("message_type_detail", r.pick(check_items));
        }
        w.member("message_from", r.below(2) ? r.pick(dealers) : "车联网服务中心");
        w.member("publish_time", timestamp(r, -(i % 30)));
        if (detail) {
            w.member("message_type", std::to_string(type));
            w.member("message_type_detail", r.pick(check_items));
            w.member("message_body", prose(r, r.range(1, 4)));
            w.member("obtainType", r.below(2) ? "push" : "pull");
            w.key("message_multimedia_body");
            w.begin_array();
            // When 0 is drawn the array is still written, just empty.
            int k = r.range(0, 3);
            for (int j = 0; j < k; j++)
                attachment(w, r, j);
            w.end_array();
        } else {
            // The read flag belongs to the list form; body, obtainType and attachments belong to
            // the detail form.
            w.member("message_read", std::to_string(r.below(2)));
        }
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 2005: the attachments of one message.
std::string single_attach(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    w.member("message_id", "M2026" + digits(r, 8));
    // No count is written beside the array, so a reader has to take the number of attachments from
    // its length.
    w.key("message_multimedia_body");
    w.begin_array();
    for (int j = 0; j < n; j++)
        attachment(w, r, j);
    w.end_array();
    w.end_object();
    return w.text();
}

// 7001: maintenance records with their check items; 7002: the status.
std::string maintain_list(rng &r, style st, int n, int items) {
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", std::to_string(n));
    w.key("maintainRecords");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", "R" + digits(r, 5));
        w.member("maintain_date", date_text(i * 9));
        // Falls by 5000 from record to record: with n = 30 it starts at 150000 and ends at 5000.
        w.member("maintain_km", std::to_string(5000 * (n - i)));
        w.member("dealer_name", r.pick(dealers));
        w.member("check_cost", std::to_string(r.range(0, 3000)) + ".00");
        // below(5) is 0 for about one record in five, which then gets the second text. The cost
        // above is drawn independently of it.
        w.member("check_status", r.below(5) ? "已完成" : "首保免费");
        w.key("check_content");
        w.begin_array();
        for (int k = 0; k < items; k++) {
            w.begin_object();
            // With 12 items, as main asks, the pool is gone through once in order, so no check
            // comes twice in a record.
            w.member("content_key", check_items[k % 12]);
            w.member("content_value", utf8_prefix(r.pick(sentences), 10));
            // Drawn on its own; check_cost is not computed from these amounts.
            w.member("content_cost", std::to_string(r.range(0, 800)) + ".00");
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

std::string maintain_status(rng &r, style st) {
    json_writer w(st);
    w.begin_object();
    // Offsets 0 to 20 give 18 May to 7 June: for 20, 37 / 31 is 1 and the remainder 6, so month 6
    // and day 7.
    w.member("result", std::string("您的车辆已预约") + date_text(r.range(0, 20)) + "在" +
                           r.pick(dealers) + "保养");
    w.end_object();
    return w.text();
}

// Writes members without opening an object, so one_key_route can use it both for a destination,
// which goes on with vias, and for the poiinfo of a via.
void place(json_writer &w, rng &r) {
    w.member("pname", std::string(r.pick(streets)) + r.pick(place_words));
    w.member("lon", coordinate(r, 116));
    w.member("lat", coordinate(r, 39));
    // About one place in three has an empty tel; the member itself is written in either case.
    w.member("tel", r.below(3) ? "010-" + digits(r, 8) : std::string());
    w.member("address", std::string("北京市朝阳区") + r.pick(streets) +
                            std::to_string(r.range(1, 200)) + "号");
}

// 3001: one-key route.
std::string one_key_route(rng &r, style st, int destinations) {
    json_writer w(st);
    w.begin_object();
    w.key("Result");
    w.begin_object();
    w.member("navicondition", std::to_string(r.range(0, 3)));
    w.key("destination");
    w.begin_array();
    for (int i = 0; i < destinations; i++) {
        w.begin_object();
        place(w, r);
        w.key("vias");
        w.begin_array();
        int k = r.range(0, 3);
        for (int j = 0; j < k; j++) {
            w.begin_object();
            w.member("viaid", std::to_string(j + 1));
            // The deepest point of this message, with seven containers open: the top object,
            // Result, destination, its element, vias, its element and poiinfo.
            w.key("poiinfo");
            w.begin_object();
            place(w, r);
            w.end_object();
            w.end_object();
        }
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
    w.end_object();
    return w.text();
}

// 4001, 4002, 4004: places found; 4003: crossings found.
std::string poi_search(rng &r, style st, int n) {
    json_writer w(st);
    // Drawn once for the whole search, so the keyword of each hit ends in the same word, while the
    // words in the addresses are drawn per hit.
    const char *word = r.pick(place_words);
    w.begin_object();
    // Three times the hits present, so total and array length differ; cross_search writes equal
    // numbers.
    w.member("sumnumber", std::to_string(n * 3));
    w.key("result");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", "B0" + hex_id(r, 8));
        w.member("keyword", std::string(r.pick(streets)) + word);
        w.member("tel", r.below(2) ? "010-" + digits(r, 8) : std::string());
        w.member("address", std::string("北京市西城区") + r.pick(streets) +
                                std::to_string(r.range(1, 200)) + "号" + r.pick(place_words));
        w.member("lon", coordinate(r, 116));
        w.member("lat", coordinate(r, 39));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

std::string cross_search(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", std::to_string(n));
    w.key("result");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("id", "C" + digits(r, 5));
        // Two independent draws, so a record can name the same street on both sides of the
        // crossing.
        w.member("street", r.pick(streets));
        w.member("street_intersection", r.pick(streets));
        w.member("lon", coordinate(r, 116));
        w.member("lat", coordinate(r, 39));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 2006: items sent to the car.
std::string send_to_car(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    w.member("sumnumber", std::to_string(n));
    w.key("sendtocar_body");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("content", std::string(r.pick(streets)) + r.pick(place_words) + "见");
        w.member("lon", coordinate(r, 116));
        w.member("lat", coordinate(r, 39));
        w.member("time", timestamp(r, 0));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 3: weather city list, the cities of several provinces.
std::string portal_weather_city(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    portal_header(w, r);
    w.key("resContent");
    w.begin_object();
    w.key("cityList");
    w.begin_array();
    for (int i = 0; i < n; i++) {
        w.begin_object();
        w.member("city", city_name(r));
        // Forty codes per group keep both parts at two digits: i = 449 gives 11 + 1 and 9 + 1, so
        // the code is 101121001.
        w.member("area_code", "101" + two(i / 40 + 1) + two(i % 40 + 1) + "01");
        w.end_object();
    }
    w.end_array();
    w.end_object();
    w.end_object();
    return w.text();
}

// 19: weather city search, a handful of cities with their provinces.
std::string search_weather_city(rng &r, style st, int n) {
    json_writer w(st);
    w.begin_object();
    portal_header(w, r);
    w.key("resContent");
    // resContent is the array itself here, while types 3, 4 and 20 put an object in its place.
    w.begin_array();
    for (int i = 0; i < n; i++) {
        // Kept because name and code both depend on it: index 0 appears as 01 in the code.
        uint32_t p = r.below(34);
        w.begin_object();
        w.member("prov", provinces[p]);
        w.member("city", city_name(r));
        w.member("area_code", "101" + two(static_cast<int>(p) + 1) + two(r.range(1, 20)) + "01");
        w.end_object();
    }
    w.end_array();
    w.end_object();
    return w.text();
}

// 20: the current weather city.
std::string weather_current_city(rng &r, style st) {
    json_writer w(st);
    w.begin_object();
    portal_header(w, r);
    w.key("resContent");
    w.begin_object();
    w.member("city", city_name(r));
    w.end_object();
    w.end_object();
    return w.text();
}

// 4: weather report of one city: the present weather and air quality as
// strings, then `days` days of forecast.
std::string portal_weather(rng &r, style st, int days) {
    json_writer w(st);
    // Base of the related values: l_tmp lies 2 to 8 below it and h_tmp 2 to 8 above, so the
    // present temperature falls between them. fl strays from 5 below to 2 above.
    int temp = r.range(-15, 32);
    w.begin_object();
    portal_header(w, r);
    w.key("resContent");
    w.begin_object();
    w.member("city", city_name(r));
    w.member("date", date_text(0));
    w.member("time", two(r.range(0, 23)) + ":00");
    w.member("weather_id", two(static_cast<int>(r.below(13))));
    w.member("weather", r.pick(weather_status));
    w.member("temp", std::to_string(temp));
    w.member("l_tmp", std::to_string(temp - r.range(2, 8)));
    w.member("h_tmp", std::to_string(temp + r.range(2, 8)));
    w.member("wind_direct", r.pick(wind_dirs));
    w.member("wind_power", r.pick(wind_strengths));
    w.member("air_quality", r.pick({"优", "良", "轻度污染", "中度污染"}));
    w.member("aqi", std::to_string(r.range(15, 220)));
    // The writer has no call for fractions, so decimals are joined as text: 0.2 to 0.9 here, and
    // pcpn below in the same way.
    w.member("co", "0." + std::to_string(r.range(2, 9)));
    w.member("no2", std::to_string(r.range(5, 80)));
    w.member("o3", std::to_string(r.range(10, 160)));
    w.member("pm10", std::to_string(r.range(10, 250)));
    w.member("pm25", std::to_string(r.range(5, 180)));
    w.member("so2", std::to_string(r.range(2, 30)));
    // The hour is 5 to 7, so its leading zero can be written out; the hours 17 to 19 of the next
    // member need none.
    w.member("sr", "0" + std::to_string(r.range(5, 7)) + ":" + two(r.range(0, 59)));
    w.member("ss", std::to_string(r.range(17, 19)) + ":" + two(r.range(0, 59)));
    w.member("spd", std::to_string(r.range(0, 30)));
    w.member("fl", std::to_string(temp + r.range(-5, 2)));
    w.member("hum", std::to_string(r.range(15, 98)));
    w.member("pres", std::to_string(r.range(990, 1035)));
    w.member("vis", std::to_string(r.range(1, 30)));
    w.member("pop", std::to_string(r.range(0, 100)));
    w.member("pcpn", std::to_string(r.range(0, 20)) + "." + std::to_string(r.range(0, 9)));
    w.key("weatherlist");
    w.begin_array();
    for (int d = 0; d < days; d++) {
        // Kept so that min can be set 3 to 12 below it; a min drawn on its own could come out
        // above max.
        int max = temp + r.range(-4, 6);
        w.begin_object();
        // Day 0 is also the date of the present weather above, so the forecast starts with the
        // same day.
        w.member("date", date_text(d));
        w.member("max", std::to_string(max));
        w.member("min", std::to_string(max - r.range(3, 12)));
        w.member("code_d", std::to_string(100 + r.range(0, 4)));
        w.member("txt_d", r.pick(weather_status));
        w.end_object();
    }
    w.end_array();
    w.end_object();
    w.end_object();
    return w.text();
}

// 22 to 26: player events, small and frequent. `values` are the members of
// "resContent" (integers, or a text for the free count).
struct event_value {
    // key and text are not owned; main fills them with string literals, which outlive the call.
    const char *key;
    // Ignored when text is set.
    int64_t num;
    const char *text; // when not null, the value is this text
};

// The caller's list is complete before this body runs, so numbers that main draws for it come out
// of r before the taskId.
std::string player_event(rng &r, style st, int res_code, std::vector<event_value> values) {
    json_writer w(st);
    w.begin_object();
    w.member("taskId", r.range(1, 65535));
    w.member("resCode", res_code);
    // A code other than 0 turns the text to failed; resContent is written in either case.
    w.member("resMsg", res_code == 0 ? "success" : "failed");
    w.key("resContent");
    w.begin_object();
    for (const event_value &v : values) {
        if (v.text)
            w.member(v.key, v.text);
        else
            w.member(v.key, v.num);
    }
    w.end_object();
    w.end_object();
    return w.text();
}

// Creates or overwrites the file. Binary mode keeps the bytes as they are, and no final newline is
// added.
bool write_file(const std::string &dir, const std::string &name, const std::string &text) {
    std::string path = dir + "/" + name + ".json";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "gen_corpus: cannot create %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose comes first in the condition, so the file is closed even after a short write. Its
    // result counts because buffered bytes may fail to be written just then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "gen_corpus: cannot write %s\n", path.c_str());
    return ok;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_corpus OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // An existing directory is accepted, so the generator can run again over its own output.
    // Parent directories are not created, and old files under other names stay where they are.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "gen_corpus: cannot create %s: %s\n", dir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    const style compact{};
    // The values go by position, in the order ascii_only, escape_slash, pretty, so reordering the
    // fields of style would change the corpus without an error.
    const style pretty{false, false, true};
    const style ascii{true, false, false};   // \uXXXX for all non-ASCII
    const style php{true, true, false};      // \uXXXX and "\/"
    const style slashes{false, true, false}; // "\/" only

    struct entry {
        std::string name;
        std::string text;
    };
    // The texts are all held in memory and written in this order after the last one is built.
    std::vector<entry> files;
    // The part of the name before the first '_' has to be the message type as a number, since
    // load_message takes the type from there.
    auto add = [&files](std::string name, std::string text) {
        files.push_back({std::move(name), std::move(text)});
    };
    // Each message has its own seed, so adding one never changes another.
    uint64_t seed = 20240518;
    // Seeds go out in call order: a message put between two others takes the seed of the next one
    // and shifts those after it, while one added at the end leaves the earlier files as they are.
    auto next_rng = [&seed]() { return rng(seed++); };
    // Takes the first seed without using it for a message, so the first file gets the one after
    // it. Without this call the seeds of the files would move by one.
    rng r = next_rng();

    // Portal content.
    r = next_rng();
    add("1_t7q_news_channel_5", news_channel(r, compact, 5));
    r = next_rng();
    add("1_t7q_news_channel_16", news_channel(r, slashes, 16));
    r = next_rng();
    add("2_t7q_news_1item", news_page(r, compact, 1));
    r = next_rng();
    add("2_t7q_news_20items", news_page(r, slashes, 20));
    r = next_rng();
    // Not the file above in another encoding: its seed is its own, so the news differ too.
    add("2_t7q_news_20items_ascii", news_page(r, php, 20));

    // Audio content.
    r = next_rng();
    add("5_xm_categories_list_24", categories_list(r, compact, 24));
    r = next_rng();
    add("6_xm_tag_list_2", tag_list(r, compact, 2));
    r = next_rng();
    add("6_xm_tag_list_120", tag_list(r, ascii, 120));
    r = next_rng();
    add("7_xm_albums_list_20", albums_list(r, compact, 20));
    r = next_rng();
    add("7_xm_albums_list_200_pretty", albums_list(r, pretty, 200));
    r = next_rng();
    add("8_xm_albums_browse_30", albums_browse(r, slashes, 30));
    r = next_rng();
    add("8_xm_albums_browse_300", albums_browse(r, compact, 300));

    // Music player.
    r = next_rng();
    // The negative count asks for the form without resContent.
    add("21_baidu_music_list_none", music_list(r, compact, -1));
    r = next_rng();
    add("21_baidu_music_list_20", music_list(r, php, 20));
    r = next_rng();
    add("21_baidu_music_list_2000", music_list(r, php, 2000));
    r = next_rng();
    add("21_baidu_music_list_2000_utf8", music_list(r, compact, 2000));

    // Vehicle service.
    r = next_rng();
    // 0 cities per province leaves one province with an empty citys array.
    add("6001_weather_city_1prov", weather_city(r, compact, 1, 0));
    r = next_rng();
    add("6001_weather_city_34prov", weather_city(r, compact, 34, 12));
    r = next_rng();
    add("6001_weather_city_34prov_ascii", weather_city(r, ascii, 34, 12));
    r = next_rng();
    // Between 45 and 132 cities per province average 88.5, which over 34 provinces comes to about
    // 3000.
    add("6001_weather_city_3000cities", weather_city(r, compact, 34, 88));
    r = next_rng();
    // 0 periods leave one city with an empty weathers array.
    add("6002_weather_info_tiny", weather_info(r, compact, 1, 0));
    r = next_rng();
    add("6002_weather_info_1city", weather_info(r, compact, 1, 8));
    r = next_rng();
    add("6002_weather_info_2cities", weather_info(r, compact, 2, 24));
    r = next_rng();
    add("6002_weather_info_20cities_ascii", weather_info(r, ascii, 20, 24));
    r = next_rng();
    add("6002_weather_info_20cities_pretty", weather_info(r, pretty, 20, 24));
    r = next_rng();
    add("6002_weather_info_200cities", weather_info(r, compact, 200, 28));

    // Vehicle service lists.
    r = next_rng();
    add("8001_team_list_8", team_list(r, compact, 8));
    r = next_rng();
    add("8001_team_list_3000", team_list(r, compact, 3000));
    r = next_rng();
    add("8005_member_list_12", member_list(r, compact, 12, false));
    r = next_rng();
    // The last argument selects the location form, which is type 8004; the call above passes false
    // for 8005. Flag and type number have to agree.
    add("8004_member_loc_30", member_list(r, ascii, 30, true));
    r = next_rng();
    add("5001_news_type_16", news_types(r, compact));
    r = next_rng();
    add("5004_news_20", vehicle_news(r, slashes, 20));
    r = next_rng();
    add("2002_short_msg_type_5", short_msg_types(r, compact));
    r = next_rng();
    add("2003_short_msg_list_40", short_msgs(r, compact, 40, false));
    r = next_rng();
    add("2003_short_msg_list_2000", short_msgs(r, compact, 2000, false));
    r = next_rng();
    // true selects the detail form, type 2004, and the two calls above pass false for 2003.
    add("2004_short_msg_detail_20", short_msgs(r, php, 20, true));
    r = next_rng();
    add("2005_msg_single_attach_3", single_attach(r, compact, 3));
    r = next_rng();
    add("7001_maintain_list_30x12", maintain_list(r, pretty, 30, 12));
    r = next_rng();
    add("7002_maintain_status", maintain_status(r, compact));
    r = next_rng();
    add("3001_one_key_route_4", one_key_route(r, compact, 4));
    r = next_rng();
    add("4001_net_key_search_res_300", poi_search(r, compact, 300));
    r = next_rng();
    add("4002_net_poi_search_res_20", poi_search(r, ascii, 20));
    r = next_rng();
    add("4003_net_cross_search_res_50", cross_search(r, compact, 50));
    r = next_rng();
    add("4004_net_around_poi_search_res_100", poi_search(r, compact, 100));
    r = next_rng();
    add("2006_send_to_car_10", send_to_car(r, compact, 10));
    // Audio content: live radio, rankings, searches and playback events.
    r = next_rng();
    add("9_xm_live_province_34", live_province(r, compact));
    r = next_rng();
    add("10_xm_live_city_21", live_city(r, compact, 21));
    r = next_rng();
    add("11_xm_live_radio_of_city_20", live_radios(r, slashes, 20));
    r = next_rng();
    add("12_xm_rank_list_12", rank_list(r, compact, 12, 3, 10));
    r = next_rng();
    add("12_xm_rank_list_12_ascii", rank_list(r, ascii, 12, 3, 10));
    r = next_rng();
    add("13_xm_rank_album_20", album_page(r, compact, "rank_albums", 20));
    r = next_rng();
    add("14_xm_search_albums_20", album_page(r, compact, "search_albums", 20));
    r = next_rng();
    add("15_xm_search_tracks_20", search_tracks(r, compact, 20));
    r = next_rng();
    add("15_xm_search_tracks_50_pretty", search_tracks(r, pretty, 50));
    r = next_rng();
    add("16_xm_current_radio_info", current_radio_info(r, slashes));
    r = next_rng();
    add("17_xm_play_progress", play_progress(r, compact));
    r = next_rng();
    add("18_xm_track_play_started", track_play_started(r, compact));
    r = next_rng();
    add("30_xm_play_status", play_status(r, compact));

    // Portal weather.
    r = next_rng();
    add("3_t7q_weather_city_300", portal_weather_city(r, compact, 300));
    r = next_rng();
    add("3_t7q_weather_city_450_ascii", portal_weather_city(r, ascii, 450));
    r = next_rng();
    add("19_t7q_search_weather_city_1", search_weather_city(r, compact, 1));
    r = next_rng();
    add("19_t7q_search_weather_city_6", search_weather_city(r, compact, 6));
    r = next_rng();
    add("20_t7q_weather_current_city", weather_current_city(r, compact));
    r = next_rng();
    add("4_t7q_weather_3days", portal_weather(r, compact, 3));
    r = next_rng();
    add("4_t7q_weather_7days", portal_weather(r, compact, 7));
    r = next_rng();
    add("4_t7q_weather_15days_ascii", portal_weather(r, ascii, 15));

    // Player events.
    r = next_rng();
    // The elements of a braced list are evaluated from left to right, so currentIndex is drawn
    // before durationData in any build.
    add("22_baidu_play_cb", player_event(r, compact, 0,
                                         {{"usable", 1, nullptr},
                                          {"currentIndex", r.range(0, 19), nullptr},
                                          {"durationData", r.range(120000, 420000), nullptr}}));
    r = next_rng();
    // A code other than 0 gives the failed form, with usable as the one member of resContent.
    add("22_baidu_play_cb_105", player_event(r, compact, 105, {{"usable", 0, nullptr}}));
    r = next_rng();
    add("23_baidu_player_status",
        player_event(r, compact, 0, {{"status", r.range(0, 3), nullptr}}));
    r = next_rng();
    add("24_baidu_play_position",
        player_event(r, compact, 0, {{"position", r.range(0, 19), nullptr}}));
    r = next_rng();
    add("25_baidu_play_progress",
        player_event(r, compact, 0, {{"playedTime", r.range(0, 420000), nullptr}}));
    r = next_rng();
    // The text 5 is what gets written; the 0 merely fills the place of num.
    add("26_baidu_play_freecnt", player_event(r, compact, 0, {{"freeCnt", 0, "5"}}));

    // A weather report of 10 cities, the shape most reports have.
    r = next_rng();
    // Comes last and so takes a seed after those of the files above, whose texts it leaves alone.
    add("6002_weather_info_10cities", weather_info(r, compact, 10, 8));

    // Stops at the first file that cannot be written; those already written stay behind.
    for (const entry &e : files) {
        if (!write_file(dir, e.name, e.text))
            return 1;
    }
    return 0;
}
