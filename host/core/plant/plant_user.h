// Who signs a plant's history rows.
#pragma once

#include <string>

namespace host::plant {

// The --user given, else the login name of the process's user (from the
// user database, not the environment), else "uid N".
std::string historyUser(const std::string& given);

}  // namespace host::plant
