// Enumerations of the object library. Module and host pass them as numbers;
// the named codes are those a device description uses.
#pragma once

enum enumDDObjectKind : int {
  DDKIND_VARIABLE = 0,
  DDKIND_COMMAND = 1,
  DDKIND_MENU = 2,
  DDKIND_EDIT_DISPLAY = 3,
  DDKIND_METHOD = 4,
  DDKIND_REFRESH = 5,
  DDKIND_UNIT = 6,
  DDKIND_WRITE_AS_ONE = 7,
  DDKIND_ARRAY = 8,
  DDKIND_COLLECTION = 9,
  DDKIND_ITEM_ARRAY = 10,
  DDKIND_CONNECTION = 11,
  DDKIND_BLOCK = 12,
  DDKIND_RECORD = 13,
  DDKIND_VARIABLE_LIST = 15,
  DDKIND_CHART = 16,
  DDKIND_GRAPH = 17,
  DDKIND_RESPONSE_CODES = 18,
};

enum enumDDVariableType : int {
  DDTYPE_FLOAT = 0,
  DDTYPE_DOUBLE = 1,
  DDTYPE_INTEGER = 2,
  DDTYPE_UNSIGNED = 3,
  DDTYPE_ENUMERATED = 4,
  DDTYPE_BIT_ENUMERATED = 5,
  DDTYPE_INDEX = 6,
  DDTYPE_ASCII = 7,
};

// Class flags of a variable, codes 0..18.
enum enumDDVariableClassType : int {
  DDCLASS_FIRST = 0,
  DDCLASS_LAST = 18,
};

enum enumDDVariableHandlingType : int {
  DDHANDLING_WRITE = 0,
  DDHANDLING_READ = 1,
};

enum enumDDAccessType : int {
  DDACCESS_ONLINE = 0,
  DDACCESS_OFFLINE = 1,
};

enum enumDDBlockKind : int {
  DDBLOCKKIND_STANDARD = 0,
};

enum enumDDBlockType : int {
  DDBLOCK_PHYSICAL = 0,
  DDBLOCK_TRANSDUCER = 1,
  DDBLOCK_FUNCTION = 2,
};

enum enumDDCommandOperation : int {
  DDOPERATION_READ = 2,
  DDOPERATION_WRITE = 3,
};

enum enumDDDataItemType : int {
  DDDATAITEM_CONSTANT = 0,
  DDDATAITEM_REFERENCE = 1,
};

enum enumDDMenuItemQualificationType : int {
  DDQUALIFIER_READ_ONLY = 1,
};

// Class codes of a method, 0..18 as for variables.
enum enumDDMethodClass : int {
  DDMETHODCLASS_FIRST = 0,
  DDMETHODCLASS_LAST = 18,
};
