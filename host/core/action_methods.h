// The methods the host runs on its own around edits and transfers: the
// variables' pre- and post-edit actions and the parameter lists' read and
// write actions. A person starts the device's other methods; these belong to
// the cycle that runs them.
#pragma once

#include <set>
#include <string>

#include "host/core/session.h"

namespace host {

// Names (as in the catalogue) of every method some variable or menu names as
// one of its actions, as the module calculates them now.
std::set<std::string> actionMethodNames(Session& session);

}  // namespace host
