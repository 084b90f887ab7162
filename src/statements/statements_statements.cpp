// Fills the dispatch-table entries of the statements this folder handles.
#include "core/dispatch.h"

namespace basic {

void RegisterLanguageStatements(DispatchTables& /*tables*/) {}

}  // namespace basic
