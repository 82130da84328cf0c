// The generic parse and release of a message (walk.h): every record is
// filled from its object node by its description, field by field in the
// description's order, with the rules that the description states: required
// nodes, lists that must not be empty, blocks of no elements, read
// conditions, alternative keys and announced counts.
#include "vloxmsg_internal.h"

#include <cstdlib>

namespace vlox {

namespace {

// The parse of one message: what its failures are reported as.
struct walk {
    const family_desc &family;
    const char *func; // the message's parse operation
};

// A required node missing or of another kind, or a list without elements
// that must have some.
int32_t fail_missing(const walk &w, int line) {
    return report_failure(w.func, line, w.family.missing_tail, w.family.missing_result);
}

// An element block that cannot be allocated.
int32_t fail_no_memory(const walk &w, int line) {
    return report_failure(w.func, line, w.family.no_memory_tail, w.family.no_memory_result);
}

// What a field's rule makes of its member missing (or of another kind).
int32_t on_missing(const walk &w, const field_rule *r) {
    if (!r)
        return VLOX_OK;
    switch (r->missing) {
    case when_missing::empty:
        return VLOX_OK;
    case when_missing::fails:
        return fail_missing(w, __LINE__);
    case when_missing::fails_silently:
        return w.family.missing_result;
    case when_missing::reported:
        (void)fail_missing(w, __LINE__);
        return VLOX_OK;
    }
    return VLOX_OK;
}

// The field that the rule of the field `f` of `d` refers to; `*via` gets
// the field of the member object it is read from, null for the object that
// holds `f`.
const field_desc &referred(const record_desc &d, const field_desc &f, const field_desc **via) {
    const field_ref r = d.refs[&f - d.fields];
    if (r.in == no_field) {
        *via = nullptr;
        return d.fields[r.at];
    }
    const field_desc &o = d.fields[r.in];
    *via = o.key.empty() ? nullptr : &o;
    return o.sub->fields[r.at];
}

// Whether a field of `d` with the rule `r` is read at all: the condition
// on an integer tests the record's field, which its description reads
// before the conditional one; whether a member is an array, the object
// `obj` that holds them.
bool passes(const node *obj, const void *rec, const record_desc &d, const field_desc &f) {
    const field_rule &r = *f.rule;
    switch (r.read_if) {
    case read_test::always:
        return true;
    case read_test::equals:
        return field_at<int32_t>(rec, r.if_off) == r.if_value;
    case read_test::differs:
        return field_at<int32_t>(rec, r.if_off) != r.if_value;
    case read_test::is_array:
        break;
    }
    const field_desc *via = nullptr;
    const field_desc &tested = referred(d, f, &via);
    return !via && tree_get(obj, tested.key, node_array) != nullptr;
}

// The warning of a count field of the record `rec` whose announced length
// differs from its array's. A text that was not sent (null: the key absent,
// JSON null, a number) announces nothing; a sent one is read as strtol reads
// a base-10 number (leading white space and a sign, up to the first other
// character; no digits read as 0) and compared, as the long that strtol
// gives, with the array's length: never narrowed, so a count past 32 bits
// still differs. An integer is compared with the length as a count, and the
// warning carries both.
void check_announced(const walk &w, const node *obj, const void *rec, const record_desc &d,
                     const field_desc &f) {
    const field_rule &r = *f.rule;
    const field_desc *via = nullptr;
    const field_desc &counted = referred(d, f, &via);
    const node *arr = via ? tree_get(obj, via->key, node_object) : obj;
    arr = tree_get(arr, counted.key, node_array);
    if (!arr)
        return;
    if (f.kind == field_kind::text) {
        const char *text = field_at<char *>(rec, f.offset);
        if (text && std::strtol(text, nullptr, 10) != static_cast<long>(arr->len)) {
            report_writer out(stdout);
            out.report_head(w.func, __LINE__);
            out.put(w.family.warning_lead);
            out.put(r.warning);
            out.put("\n");
        }
        return;
    }
    const int32_t announced = field_at<int32_t>(rec, f.offset);
    const auto len = static_cast<int32_t>(arr->len);
    if (announced != len) {
        report_writer out(stdout);
        out.report_head(w.func, __LINE__);
        out.put(w.family.warning_lead);
        out.put(r.warning);
        out.put(" ");
        out.put_int(announced);
        out.put(", array_len ");
        out.put_int(len);
        out.put("\n");
    }
}

// Records of up to this many fields have their members matched in one pass
// (the largest has 28); the matches live in the fill's stack frame, one
// frame per level of nesting.
constexpr uint32_t max_matched_fields = 32;

// Whether member `m` has the key that field `f` reads.
bool reads(const field_desc &f, const node *m) {
    return f.key.size() == m->key_len && !f.key.empty() &&
           same_bytes(m->key, f.key.data(), f.key.size());
}

// What the members of one element of an array matched, for the next
// element, whose members a sender mostly writes with the same keys in the
// same order: for each position, the member there and the field that read
// it. The matches an element takes from them are the ones a search would
// find (a key matches one field at most), only cheaper.
constexpr uint32_t max_hinted = 24;
struct member_hints {
    const node *member[max_hinted];
    uint8_t field[max_hinted]; // the field's index + 1, 0 for none
    uint32_t n = 0;            // positions recorded
};

bool same_key(const node *a, const node *b) {
    return a->key_len == b->key_len && same_bytes(a->key, b->key, a->key_len);
}

// The field that reads the member `m`, searched from the field `next` on
// (and around): its index + 1, or 0 for none.
uint32_t field_reading(const record_desc &d, const node *m, uint32_t next) {
    for (uint32_t k = 0; k < d.n_fields; k++) {
        uint32_t i = next + k < d.n_fields ? next + k : next + k - d.n_fields;
        if (reads(d.fields[i], m))
            return i + 1;
    }
    return 0;
}

// For every field of `d` that reads a key, the member of the object `obj`
// that a lookup of the key finds: the first member with that key, whatever
// its kind. One pass over the members serves every field, where a lookup
// per field would walk the members once for each. Senders mostly write the
// members in the order the fields are read, so each member is tried first
// against the field after the last one matched; in an array's element,
// first against what the member at its position in the element before
// matched (`hints`, null for an object of its own). The pass ends as soon
// as every field has its member. No two fields of a description read the
// same key (the description tests check it), so every search finds the
// same field.
template <bool hinted>
void match_members(const node *obj, const record_desc &d, const node **found, member_hints *hints) {
    for (uint32_t i = 0; i < d.n_fields; i++)
        found[i] = nullptr;
    uint32_t wanted = d.n_keyed;
    uint32_t next = 0;
    uint32_t p = 0;
    for (const node *m = obj->u.first; m && wanted > 0; m = m->next, p++) {
        uint32_t at;
        if (hinted && p < hints->n && same_key(hints->member[p], m))
            at = hints->field[p];
        else
            at = field_reading(d, m, next);
        if (hinted && p < max_hinted) {
            hints->member[p] = m;
            hints->field[p] = static_cast<uint8_t>(at);
        }
        if (at != 0 && !found[at - 1]) {
            found[at - 1] = m;
            wanted--;
            next = at < d.n_fields ? at : 0;
        }
    }
    if (hinted)
        hints->n = p < max_hinted ? p : max_hinted;
}

// The member found for a field, if it has the kind the field reads.
const node *of_kind(const node *m, node_kind kind) {
    return m && m->kind == kind ? m : nullptr;
}

// The JSON kind that a field is read from.
node_kind kind_read(const field_desc &f) {
    switch (f.kind) {
    case field_kind::text:
    case field_kind::self_text:
        return node_string;
    case field_kind::number_text:
    case field_kind::integer:
        return node_number;
    case field_kind::record:
        return node_object;
    case field_kind::array:
        break;
    }
    return f.sent == sent_as::one_object ? node_object : node_array;
}

int32_t fill(const walk &w, const node *obj, void *rec, const record_desc &d, uint32_t from,
             member_hints *hints = nullptr);

// A flat element record (record_desc::flat) from the element `e`, its fields
// filled as their members come, in one pass: no field of it allocates
// anything but its own text, so the order does not matter. Each member's
// field comes from the hints, or a search; the first member with a key is
// the field's; the fields that no member filled keep their absent values,
// a number text its "0".
void fill_flat(const node *e, void *rec, const record_desc &d, member_hints &hints) {
    uint32_t filled = 0; // a bit for each field
    if (e->kind == node_object) {
        uint32_t wanted = d.n_keyed;
        uint32_t next = 0;
        uint32_t p = 0;
        for (const node *m = e->u.first; m && wanted > 0; m = m->next, p++) {
            uint32_t at;
            if (p < hints.n && same_key(hints.member[p], m))
                at = hints.field[p];
            else
                at = field_reading(d, m, next);
            if (p < max_hinted) {
                hints.member[p] = m;
                hints.field[p] = static_cast<uint8_t>(at);
            }
            if (at == 0 || (filled & (1u << (at - 1))))
                continue;
            filled |= 1u << (at - 1);
            wanted--;
            next = at < d.n_fields ? at : 0;
            const field_desc &f = d.fields[at - 1];
            switch (f.kind) {
            case field_kind::text:
                store_text(of_kind(m, node_string), &field_at<char *>(rec, f.offset));
                break;
            case field_kind::number_text:
                store_number_text(of_kind(m, node_number), &field_at<char *>(rec, f.offset));
                break;
            default:
                store_int(of_kind(m, node_number), &field_at<int32_t>(rec, f.offset));
                break;
            }
        }
        hints.n = p < max_hinted ? p : max_hinted;
    }
    for (uint32_t i = 0; i < d.n_fields; i++) {
        if (d.fields[i].kind == field_kind::number_text && !(filled & (1u << i)))
            store_number_text(nullptr, &field_at<char *>(rec, d.fields[i].offset));
    }
}

// The record array of the array node `arr` for field `f` of `rec`: the
// count, its length, first; then, unless the array is empty and its rule
// gives no block for that, the block of its elements, each filled from its
// element of the array in order. The block goes to the record however far
// its fill got, as the release expects.
int32_t fill_array(const walk &w, const node *arr, void *rec, const field_desc &f) {
    auto &count = field_at<int32_t>(rec, f.count_off);
    if (arr->len == 0 && !(f.rule && f.rule->always_block)) {
        count = 0;
        return VLOX_OK;
    }
    count = static_cast<int32_t>(arr->len);
    element_block block(arr->len, *f.sub);
    if (!block.opened())
        return fail_no_memory(w, __LINE__);
    int32_t rc = VLOX_OK;
    member_hints hints;
    for (const node *e = arr->u.first; e && rc == VLOX_OK; e = e->next) {
        void *elem = block.next();
        if (!elem)
            rc = fail_no_memory(w, __LINE__);
        else if (f.sub->flat)
            fill_flat(e, elem, *f.sub, hints);
        else
            rc = fill(w, e, elem, *f.sub, 0, &hints);
    }
    (void)block.close(static_cast<char *>(rec) + f.offset);
    return rc;
}

// A block of one element, sent as the element's object `obj`; the count is
// stored before the block is allocated.
int32_t fill_one_element(const walk &w, const node *obj, void *rec, const field_desc &f) {
    field_at<int32_t>(rec, f.count_off) = 1;
    void *block = alloc_block(1, f.sub->size);
    if (!block)
        return fail_no_memory(w, __LINE__);
    store_pointer(static_cast<char *>(rec) + f.offset, block);
    return fill(w, obj, block, *f.sub, 0);
}

// The field `f` of `rec`, with a rule or sent in a shape of its own, from
// the member `m` found for its key (of any kind; null when missing) or,
// for an array, for the key after it, in the object `obj` that holds it.
int32_t fill_ruled(const walk &w, const node *obj, void *rec, const record_desc &d,
                   const field_desc &f, const node *m, const node *alt) {
    // The key read in place of the one before is read with that one.
    if (f.sent == sent_as::other_key)
        return VLOX_OK;
    if (f.rule && !passes(obj, rec, d, f))
        return VLOX_OK;
    const node_kind kind = kind_read(f);
    m = of_kind(m, kind);
    if (!m)
        m = of_kind(alt, kind);
    int32_t rc = VLOX_OK;
    switch (f.kind) {
    case field_kind::text:
        store_text(m, &field_at<char *>(rec, f.offset));
        break;
    case field_kind::number_text:
        store_number_text(m, &field_at<char *>(rec, f.offset));
        break;
    case field_kind::integer:
        store_int(m, &field_at<int32_t>(rec, f.offset));
        break;
    case field_kind::self_text:
        break;
    case field_kind::record:
        if (m)
            rc = fill(w, m, static_cast<char *>(rec) + f.offset, *f.sub, 0);
        break;
    case field_kind::array:
        if (m && f.rule && f.rule->not_empty && m->len == 0)
            return fail_missing(w, __LINE__);
        if (m)
            rc = f.sent == sent_as::one_object ? fill_one_element(w, m, rec, f)
                                               : fill_array(w, m, rec, f);
        break;
    }
    if (rc == VLOX_OK && !m)
        rc = on_missing(w, f.rule);
    if (rc == VLOX_OK && f.rule && f.rule->announces)
        check_announced(w, obj, rec, d, f);
    return rc;
}

// The fields of `d` from index `from` on, in the description's order,
// whatever the members' order, so that the allocations come in the order of
// the fields. The first failure ends the fill.
int32_t fill(const walk &w, const node *obj, void *rec, const record_desc &d, uint32_t from,
             member_hints *hints) {
    const node *matched[max_matched_fields];
    // One member a record reads is looked up as it is needed.
    const bool one_pass =
        obj && obj->kind == node_object && d.n_keyed > 1 && d.n_fields <= max_matched_fields;
    if (one_pass && hints)
        match_members<true>(obj, d, matched, hints);
    else if (one_pass)
        match_members<false>(obj, d, matched, nullptr);
    // The member that field i reads, of any kind, or null.
    auto found = [&](uint32_t i) {
        return one_pass ? matched[i] : tree_get(obj, d.fields[i].key, kind_read(d.fields[i]));
    };
    // The same, of the kind `kind`.
    auto member = [&](uint32_t i, node_kind kind) {
        return one_pass ? of_kind(matched[i], kind) : tree_get(obj, d.fields[i].key, kind);
    };
    for (uint32_t i = from; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        int32_t rc = VLOX_OK;
        if (f.rule || f.sent != sent_as::kind) {
            const bool has_alt = i + 1 < d.n_fields && d.fields[i + 1].sent == sent_as::other_key;
            rc = fill_ruled(w, obj, rec, d, f, f.key.empty() ? nullptr : found(i),
                            has_alt ? found(i + 1) : nullptr);
        } else {
            switch (f.kind) {
            case field_kind::text:
                store_text(member(i, node_string), &field_at<char *>(rec, f.offset));
                break;
            case field_kind::number_text:
                store_number_text(member(i, node_number), &field_at<char *>(rec, f.offset));
                break;
            case field_kind::integer:
                store_int(member(i, node_number), &field_at<int32_t>(rec, f.offset));
                break;
            case field_kind::self_text:
                if (obj && obj->kind == node_string)
                    copy_node_text(&field_at<char *>(rec, f.offset), obj);
                break;
            case field_kind::record:
                if (f.key.empty()) {
                    rc = fill(w, obj, static_cast<char *>(rec) + f.offset, *f.sub, 0);
                } else if (const node *sub = member(i, node_object)) {
                    rc = fill(w, sub, static_cast<char *>(rec) + f.offset, *f.sub, 0);
                }
                break;
            case field_kind::array:
                if (const node *arr = member(i, node_array))
                    rc = fill_array(w, arr, rec, f);
                break;
            }
        }
        if (rc != VLOX_OK)
            return rc;
    }
    return VLOX_OK;
}

// Releases what the fields of `d` from index `from` on own.
void release(void *rec, const record_desc &d, uint32_t from) {
    for (uint32_t i = from; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        switch (f.kind) {
        case field_kind::text:
        case field_kind::number_text:
        case field_kind::self_text:
            vlox_free(field_at<char *>(rec, f.offset));
            break;
        case field_kind::integer:
            break;
        case field_kind::record:
            release(static_cast<char *>(rec) + f.offset, *f.sub, 0);
            break;
        case field_kind::array:
            // An entry of another key for the array before it holds nothing
            // of its own.
            if (f.sent != sent_as::other_key)
                release_block(static_cast<char *>(rec) + f.offset,
                              field_at<int32_t>(rec, f.count_off), *f.sub, free_record);
            break;
        }
    }
}

} // namespace

int32_t fill_record(const node *obj, void *rec, const record_desc &d, const family_desc &family,
                    const char *func) noexcept {
    return fill(walk{family, func}, obj, rec, d, 0);
}

void free_record(void *rec, const record_desc &d) noexcept {
    release(rec, d, 0);
}

int32_t parse_message(const node *root, void *rec, const message_desc &m,
                      const char *func) noexcept {
    const walk w{*m.family, func};
    int32_t rc = VLOX_OK;
    if (m.header) {
        // The header's operation reads the first field, the header's own.
        rc = m.header->parse(root, rec);
        if (rc == VLOX_OK)
            rc = fill(w, root, rec, *m.payload, 1);
    } else {
        rc = fill(w, root, rec, *m.payload, 0);
    }
    if (rc == VLOX_OK && m.after_fill)
        rc = m.after_fill(rec);
    return rc;
}

void free_message(void *rec, const message_desc &m) noexcept {
    take_apart_blocks(rec, *m.payload);
    if (m.header) {
        release(rec, *m.payload, 1);
        m.header->release(rec);
    } else {
        release(rec, *m.payload, 0);
    }
}

void dump_message(const void *rec, const message_desc &m, const char *func) noexcept {
    dump_writer w(stdout);
    if (m.header)
        m.header->dump(w, rec);
    else
        write_frame_open(w, m.frame, func);
    write_lines(w, rec, m.lines, m.n_lines);
    if (!m.header)
        write_frame_close(w, m.frame);
}

} // namespace vlox
