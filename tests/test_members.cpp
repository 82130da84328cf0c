// How a record reads an object's members, whatever their order: the first
// member with a key is the key's, of whatever kind, and neither the order
// of the members, nor later members with a key already seen, nor members of
// keys that no field reads change the record.
//
// Every sample and every golden case is rewritten, every object of it at
// once, in ways that must not change what the call prints (or exactly as a
// second rewriting does), and both texts go through the library: the output
// and the result must be the same. Whatever shortcut the fill takes for
// members in the usual order, these texts take it, miss it half-way, or
// never take it.
#include "json_write.h"
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// How one member of a rewritten object is written.
enum class as : uint8_t {
    rewritten, // its value, every object in it rewritten too
    original,  // its value as the message has it
    changed,   // a value of the same kind that differs (a container: rewritten)
    null,      // null (a container: rewritten)
    unread,    // the number 1 (for a key that no field reads)
};
struct member {
    std::string key;
    yajl_val value;
    as how = as::rewritten;
};
// A rewriting of an object: the members to write, from its members.
using rewrite = std::function<std::vector<member>(const std::vector<member> &)>;

void write(yajl_gen g, yajl_val v, const rewrite *how);

void write_member(yajl_gen g, const member &m, const rewrite *how) {
    vtest::write_string(g, m.key);
    const bool container = YAJL_IS_OBJECT(m.value) || YAJL_IS_ARRAY(m.value);
    switch (m.how) {
    case as::rewritten:
        write(g, m.value, how);
        return;
    case as::original:
        write(g, m.value, nullptr);
        return;
    case as::unread:
        yajl_gen_number(g, "1", 1);
        return;
    case as::null:
        if (container)
            write(g, m.value, how);
        else
            yajl_gen_null(g);
        return;
    case as::changed:
        break;
    }
    if (YAJL_IS_STRING(m.value))
        vtest::write_string(g, std::string("x") + m.value->u.string);
    else if (YAJL_IS_NUMBER(m.value))
        yajl_gen_number(g, m.value->u.number.r[0] == '7' ? "8" : "7", 1);
    else if (YAJL_IS_TRUE(m.value) || YAJL_IS_FALSE(m.value))
        yajl_gen_bool(g, YAJL_IS_FALSE(m.value));
    else
        write(g, m.value, how);
}

void write(yajl_gen g, yajl_val v, const rewrite *how) {
    if (YAJL_IS_OBJECT(v)) {
        std::vector<member> in;
        for (size_t i = 0; i < v->u.object.len; i++)
            in.push_back(member{v->u.object.keys[i], v->u.object.values[i]});
        yajl_gen_map_open(g);
        for (const member &m : how ? (*how)(in) : in)
            write_member(g, m, how);
        yajl_gen_map_close(g);
    } else if (YAJL_IS_ARRAY(v)) {
        yajl_gen_array_open(g);
        for (size_t i = 0; i < v->u.array.len; i++)
            write(g, v->u.array.values[i], how);
        yajl_gen_array_close(g);
    } else {
        vtest::write_scalar(g, v);
    }
}

// The JSON text of `root` with every object's members rewritten by `how`.
std::string text_of(yajl_val root, const rewrite &how) {
    return vtest::generated_text([&](yajl_gen g) { write(g, root, &how); });
}

// Each member written as `how`.
std::vector<member> each_as(const std::vector<member> &in, as how) {
    std::vector<member> out;
    for (member m : in) {
        m.how = how;
        out.push_back(m);
    }
    return out;
}

// Each member written first as `first`, then as `then`.
std::vector<member> each_twice(const std::vector<member> &in, as first, as then) {
    std::vector<member> out;
    for (member m : in) {
        m.how = first;
        out.push_back(m);
        m.how = then;
        out.push_back(m);
    }
    return out;
}

// Whether no two members have the same key (an object whose member order
// does not matter).
bool distinct_keys(const std::vector<member> &in) {
    for (size_t i = 0; i < in.size(); i++) {
        for (size_t j = 0; j < i; j++) {
            if (in[i].key == in[j].key)
                return false;
        }
    }
    return true;
}

struct pair_of_rewrites {
    const char *name;
    rewrite sent;
    rewrite reference; // a text that the library must read as it reads `sent`
};

std::vector<pair_of_rewrites> rewrites() {
    auto same = [](const std::vector<member> &in) { return in; };
    return {
        {"members reversed",
         [](const std::vector<member> &in) {
             return distinct_keys(in) ? std::vector<member>(in.rbegin(), in.rend()) : in;
         },
         same},
        {"first member last",
         [](const std::vector<member> &in) {
             std::vector<member> out = in;
             if (!out.empty() && distinct_keys(in))
                 std::rotate(out.begin(), out.begin() + 1, out.end());
             return out;
         },
         same},
        {"members reversed, then each again, changed",
         [](const std::vector<member> &in) {
             if (!distinct_keys(in))
                 return in;
             std::vector<member> out(in.rbegin(), in.rend());
             for (member m : in) {
                 m.how = as::changed;
                 out.push_back(m);
             }
             return out;
         },
         same},
        {"each member sent again after itself, changed",
         [](const std::vector<member> &in) { return each_twice(in, as::rewritten, as::changed); },
         same},
        {"keys that nothing reads around every member",
         [](const std::vector<member> &in) {
             std::vector<member> out;
             for (const member &m : in) {
                 out.push_back(member{m.key + "_", nullptr, as::unread});
                 out.push_back(m);
                 out.push_back(member{"", nullptr, as::unread});
             }
             out.push_back(member{"zz", nullptr, as::unread});
             return out;
         },
         same},
        {"each member sent first changed, then as it was",
         [](const std::vector<member> &in) { return each_twice(in, as::changed, as::original); },
         [](const std::vector<member> &in) { return each_as(in, as::changed); }},
        {"each member sent first as null, then as it was",
         [](const std::vector<member> &in) { return each_twice(in, as::null, as::original); },
         [](const std::vector<member> &in) { return each_as(in, as::null); }},
    };
}

struct message {
    std::string name;
    std::string json;
    int type;
};

std::vector<message> messages() {
    std::vector<message> out;
    for (const char *dir : {VLOXMSG_EXAMPLES_DIR, VLOXMSG_CASES_DIR}) {
        for (const std::string &path : vtest::list_files(dir, ".json"))
            out.push_back(message{path, vtest::read_file(path), vtest::type_of_file(path)});
    }
    return out;
}

TEST(Members, OrderDuplicatesAndUnreadKeysReadAsTheFirstMemberOfEachKey) {
    const std::vector<message> all = messages();
    ASSERT_GT(all.size(), 100u);
    size_t compared = 0, differing = 0;
    for (const message &m : all) {
        char err[256];
        yajl_val root = yajl_tree_parse(m.json.c_str(), err, sizeof err);
        if (!root)
            continue; // a case of a text that is not JSON
        for (const pair_of_rewrites &r : rewrites()) {
            const std::string sent = text_of(root, r.sent);
            const std::string reference = text_of(root, r.reference);
            EXPECT_EQ(vtest::run_case(sent, m.type), vtest::run_case(reference, m.type))
                << r.name << ": " << m.name << "\nsent: " << sent << "\nreference: " << reference;
            compared++;
            differing += sent != reference;
        }
        yajl_tree_free(root);
    }
    // Nearly every rewriting changes the text.
    EXPECT_GT(compared, 7 * 150u);
    EXPECT_GT(differing, compared * 9 / 10);
}

} // namespace
