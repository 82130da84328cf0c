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

// Whether member `m` has the key that field `f` reads.
bool reads(const field_desc &f, const node *m) {
    return f.key.size() == m->key_len && !f.key.empty() &&
           same_bytes(m->key, f.key.data(), f.key.size());
}

// The field that reads the member `m`: its index + 1, or 0 for none. Only
// the fields of the chain of its key's length can have its key.
uint32_t field_reading(const record_desc &d, const node *m) {
    for (uint32_t i = d.chain_first[m->key_len % key_chains]; i != no_field; i = d.chain_next[i]) {
        if (reads(d.fields[i], m))
            return i + 1;
    }
    return 0;
}

// For every field of `d` that reads a key, the member of the object `obj`
// that a lookup of the key finds: the first member with that key, whatever
// its kind. One pass over the members serves every field, where a lookup
// per field would walk the members once for each. The pass ends as soon as
// every field has its member. No two fields of a description read the
// same key (the description tests check it), so every search finds the
// same field.
void match_members(const node *obj, const record_desc &d, const node **found) {
    for (uint32_t i = 0; i < d.n_fields; i++)
        found[i] = nullptr;
    uint32_t wanted = d.n_keyed;
    for (const node *m = obj->u.first; m && wanted > 0; m = m->next) {
        const uint32_t at = field_reading(d, m);
        if (at != 0 && !found[at - 1]) {
            found[at - 1] = m;
            wanted--;
        }
    }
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

// The members that the fields of a record read, found as the fields are
// filled. Senders mostly write the members in the order of the fields:
// while each member so far was the one its field read, the next member is
// the next field's when it has that field's key, since no member before it
// can have that key (each was the first member of an earlier field's key,
// and no two fields read the same key). At the first field where that does
// not hold (a member out of order, a key sent twice, a key that no field
// reads, a field not sent), one pass over the members finds the member of
// every field.
class members_read {
  public:
    members_read(const node *obj, const record_desc &d)
        : obj_(obj && obj->kind == node_object ? obj : nullptr), d_(d),
          next_(obj_ ? obj_->u.first : nullptr) {}

    // The member that field `i` reads: the first with its key, of any kind;
    // null when none. Asked at most once for each field (a second answer
    // could be a later member of the same key).
    const node *of(uint32_t i) {
        if (!searched_) {
            if (next_ && reads(d_.fields[i], next_)) {
                const node *m = next_;
                next_ = m->next;
                return m;
            }
            if (!obj_)
                return nullptr;
            // The only field with a key needs one lookup, not the pass.
            if (d_.n_keyed == 1)
                return first_with_key(d_.fields[i]);
            match_members(obj_, d_, found_);
            searched_ = true;
        }
        return found_[i];
    }
    // The same, if it has the kind `kind`.
    const node *of(uint32_t i, node_kind kind) { return of_kind(of(i), kind); }

  private:
    const node *first_with_key(const field_desc &f) const {
        for (const node *m = obj_->u.first; m; m = m->next) {
            if (reads(f, m))
                return m;
        }
        return nullptr;
    }
    const node *obj_; // null when the node is no object
    const record_desc &d_;
    const node *next_; // the member after the last one read
    bool searched_ = false;
    const node *found_[max_fields];
};

int32_t fill(const walk &w, const node *obj, void *rec, const record_desc &d, uint32_t from);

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
    for (const node *e = arr->u.first; e && rc == VLOX_OK; e = e->next) {
        void *elem = block.next();
        if (!elem)
            rc = fail_no_memory(w, __LINE__);
        else
            rc = fill(w, e, elem, *f.sub, 0);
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
int32_t fill(const walk &w, const node *obj, void *rec, const record_desc &d, uint32_t from) {
    members_read members(obj, d);
    for (uint32_t i = from; i < d.n_fields; i++) {
        const field_desc &f = d.fields[i];
        int32_t rc = VLOX_OK;
        if (f.rule || f.sent != sent_as::kind) {
            const bool has_alt = i + 1 < d.n_fields && d.fields[i + 1].sent == sent_as::other_key;
            const node *m = f.key.empty() ? nullptr : members.of(i);
            rc = fill_ruled(w, obj, rec, d, f, m, has_alt ? members.of(i + 1) : nullptr);
        } else {
            switch (f.kind) {
            case field_kind::text:
                store_text(members.of(i, node_string), &field_at<char *>(rec, f.offset));
                break;
            case field_kind::number_text:
                store_number_text(members.of(i, node_number), &field_at<char *>(rec, f.offset));
                break;
            case field_kind::integer:
                store_int(members.of(i, node_number), &field_at<int32_t>(rec, f.offset));
                break;
            case field_kind::self_text:
                if (obj && obj->kind == node_string)
                    copy_node_text(&field_at<char *>(rec, f.offset), obj);
                break;
            case field_kind::record:
                if (f.key.empty()) {
                    rc = fill(w, obj, static_cast<char *>(rec) + f.offset, *f.sub, 0);
                } else if (const node *sub = members.of(i, node_object)) {
                    rc = fill(w, sub, static_cast<char *>(rec) + f.offset, *f.sub, 0);
                }
                break;
            case field_kind::array:
                if (const node *arr = members.of(i, node_array))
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
