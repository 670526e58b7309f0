#pragma once
// A tower's shot record: entry e holds the projectile of shot e. Nothing reads an entry again once
// the shot has set its projectile up, and a projectile lives well under a second, so the record
// keeps the latest kRoom entries in a ring made when the tower is created: a tower that fires for
// hours never grows it. It still counts as long as the highest entry written.
#include <cstddef>
#include <vector>

#include "platform/scene.h"

namespace sg::towers {

class ShotRecord {
public:
    static constexpr std::size_t kRoom = 2048;

    // Empty again, the ring made once.
    void clear() {
        size_ = 0;
        if (slots_.size() != kRoom) slots_.assign(kRoom, Slot{});
        else for (Slot& slot : slots_) slot = Slot{};
    }
    void put(std::size_t entry, const Object* projectile) {
        if (slots_.size() != kRoom) clear();
        slots_[entry % kRoom] = Slot{entry, projectile};
        if (entry >= size_) size_ = entry + 1;
    }
    // One past the highest entry written.
    std::size_t size() const { return size_; }
    // The projectile of that entry; empty for one never written or more than kRoom entries back.
    ObjectRef at(std::size_t entry) const {
        if (slots_.size() != kRoom || entry >= size_) return {};
        const Slot& slot = slots_[entry % kRoom];
        return slot.entry == entry ? slot.projectile : ObjectRef();
    }
    ObjectRef back() const { return size_ > 0 ? at(size_ - 1) : ObjectRef(); }

private:
    struct Slot {
        std::size_t entry = 0;  // entry 0 is never written, so a fresh slot holds none
        ObjectRef projectile;
    };
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace sg::towers
