#pragma once
// A memory record that owns its attributes: replacing or deleting an
// attribute frees it, and so does the record's destruction.
#include "outside/memorylink/basic_tu.h"

namespace memorylink {

class tu : public basic_tu {
public:
    tu() = default;
    ~tu() override;

    void setUserAttr(attribute* attr) override;
    // Removes and frees the first attribute of that name.
    void deleteUserAttr(const char* name);
};

} // namespace memorylink
