// --plant DB --tag TAG: a plant device's data set for the commands that take
// a project file's.
#include "host/cli/command.h"
#include "host/core/plant/plant_device_data_set.h"
#include "host/core/plant/plant_user.h"

namespace host {
namespace {

const bool registered = [] {
  plantDataSetOpener() = [](const GlobalOptions& options) -> std::unique_ptr<DataSetStore> {
    plant::checkTag(options.tag);
    return std::make_unique<plant::PlantDeviceDataSet>(
        plant::PlantStore::open(options.plant, plant::historyUser(options.user)), options.tag);
  };
  return true;
}();

}  // namespace
}  // namespace host
