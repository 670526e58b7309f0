#pragma once
// The store as a scene's components reach it. Loading another scene ends the current one at once,
// and a scene that is ending writes nothing: from the moment a load is asked for, writes and
// deletions are dropped until the next scene is in place. What was written earlier in the frame
// (the restart's deletions, say) is committed as usual.
#include "platform/store.h"

namespace sg {

class SceneStore final : public Store {
public:
    explicit SceneStore(Store* backing) : backing_(backing) {}

    // From now until the scene switch, the scene's writes go nowhere.
    void close() { closed_ = true; }
    // The next scene is in place and writes again.
    void reopen() { closed_ = false; }
    bool closed() const { return closed_; }

    using Store::get_int;
    using Store::get_string;
    std::int32_t get_int(std::string_view key, std::int32_t fallback) const override {
        return backing_->get_int(key, fallback);
    }
    std::string get_string(std::string_view key, std::string_view fallback) const override {
        return backing_->get_string(key, fallback);
    }
    bool has_key(std::string_view key) const override { return backing_->has_key(key); }

    void set_int(std::string_view key, std::int32_t value) override {
        if (!closed_) backing_->set_int(key, value);
    }
    void set_string(std::string_view key, std::string_view value) override {
        if (!closed_) backing_->set_string(key, value);
    }
    void delete_key(std::string_view key) override {
        if (!closed_) backing_->delete_key(key);
    }
    void delete_all() override {
        if (!closed_) backing_->delete_all();
    }
    void commit() override { backing_->commit(); }
    std::uint64_t changes() const override { return backing_->changes(); }

private:
    Store* backing_;
    bool closed_ = false;
};

}  // namespace sg
