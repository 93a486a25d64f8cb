// The object library: every class a device module builds and a host reads.
#pragma once

#include "ddlib/command.h"
#include "ddlib/definition.h"
#include "ddlib/enums.h"
#include "ddlib/flags.h"
#include "ddlib/items.h"
#include "ddlib/menu.h"
#include "ddlib/method.h"
#include "ddlib/object.h"
#include "ddlib/strpp.h"
#include "ddlib/variable.h"
#include "ddlib/variant.h"
