// Two restaurants whose records are two databases of one PostgreSQL server
// of the tests, each store made: the first's workstation, a second
// workstation of the first, and the second's workstation.
#pragma once
#include "data/store_setting.h"
#include "data/testing/pg_server.h"
#include "data/testing/store.h"

#include <memory>
#include <string>

namespace ludramek::store_testing {

struct TwoDatabases {
    // Null stores when no two databases could be made: `why` says why.
    explicit TwoDatabases(std::string& why) {
        const auto first = test_support::freshServerDatabase(why);
        const auto second = first ? test_support::freshServerDatabase(why) : std::nullopt;
        if (!second || !writeStoreSetting(one_.path, {StoreSetting::Backend::Server, *first}) ||
            !writeStoreSetting(other_.path, {StoreSetting::Backend::Server, *first}) ||
            !writeStoreSetting(two_.path, {StoreSetting::Backend::Server, *second}))
            return;
        one = Store::createFolder(one_.path);
        two = Store::createFolder(two_.path);
        otherOfOne = Store::openFolder(other_.path);
    }
    bool made() const { return one && two && otherOfOne; }

private:
    TempFolder one_, other_, two_;

public:
    std::unique_ptr<Store> one, two, otherOfOne;
};

} // namespace ludramek::store_testing
