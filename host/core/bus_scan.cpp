/*
 * Scans a simulated bus kept in folders: busSegments lists the subfolders whose names
 * busDeviceFile accepts, and scanSegment opens each numbered device file of a segment in address
 * order, reads the device's directory and the Physical Block's identity over its channel, and
 * hands each result to a callback. A station that fails at any step is still reported, with
 * answers false and the error's text.
 */
#include "host/core/bus_scan.h"

#include <algorithm>
#include <filesystem>

#include "host/core/device_directory.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/errors.h"
#include "host/core/local_device.h"
#include "host/core/text.h"

namespace host {

namespace {

// The Physical Block's identity, by relative index (the profile's layout).
constexpr int kTagDesc = 2;
constexpr int kSoftwareRevision = 8;
constexpr int kManufacturer = 10;
constexpr int kDeviceId = 11;
constexpr int kSerialNumber = 12;

// Reads one record per request over the channel, turning a negative response into an exception
// that names the slot, the index and both error codes in hex.
class StationReader {
 public:
  explicit StationReader(dpv1::Channel& channel) : channel_(channel) {}

  std::vector<std::uint8_t> read(int slot, int index) {
    const dpv1::Pdu request = pdu::readRequest(slot, index);
    const pdu::Response response = pdu::parseResponse(request, channel_.transact(request));
    if (response.negative) {
      throw std::runtime_error("slot " + std::to_string(slot) + " index " + std::to_string(index) +
                               " refused (" +
                               pdu::hex({static_cast<std::uint8_t>(response.code1),
                                         static_cast<std::uint8_t>(response.code2)}) +
                               ")");
    }
    return response.data;
  }

  std::string text(int slot, int index) {
    std::vector<std::uint8_t> bytes = read(slot, index);
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == 0)) bytes.pop_back();
    return cp1252ToUtf8(std::string(bytes.begin(), bytes.end()));
  }

 private:
  dpv1::Channel& channel_;
};

void identify(dpv1::Channel& channel, ScannedStation& station) {
  StationReader reader(channel);
  // The directory is read from its fixed slot through the same reader, so a refused read there
  // ends the identification.
  const DeviceDirectory directory =
      readDeviceDirectory([&reader](int index) { return reader.read(kDirectorySlot, index); });
  station.blocks = static_cast<int>(directory.physical.size() + directory.transducer.size() +
                                    directory.function.size());
  const std::optional<BlockAddress> physical = directory.find(0, 1);
  if (!physical) throw DirectoryError("the directory names no Physical Block");
  const auto at = [&physical](int relative) { return physical->startIndex + relative; };
  const std::vector<std::uint8_t> manufacturer = reader.read(physical->slot, at(kManufacturer));
  if (manufacturer.size() < 2) throw std::runtime_error("DEVICE_MAN_ID is shorter than 2 bytes");
  // Two bytes, high byte first: 0x01 0x2A give 0x012A, 298; further bytes are ignored.
  station.manufacturer = manufacturer[0] << 8 | manufacturer[1];
  station.deviceId = reader.text(physical->slot, at(kDeviceId));
  station.softwareRevision = reader.text(physical->slot, at(kSoftwareRevision));
  station.serialNumber = reader.text(physical->slot, at(kSerialNumber));
  station.tagDesc = reader.text(physical->slot, at(kTagDesc));
  // Set only after every read succeeded; an exception before it leaves answers false.
  station.answers = true;
}

// "0".."126" without leading zeros; -1 for any other name.
int addressOfFileName(const std::string& name) {
  // Accepts one to three digits before ".json": "7.json" gives 7, while "007.json" and "127.json"
  // give -1; four or more digits fail the length test before stoi, so it cannot overflow.
  const std::string suffix = ".json";
  if (name.size() <= suffix.size() || name.size() > suffix.size() + 3) return -1;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return -1;
  const std::string digits = name.substr(0, name.size() - suffix.size());
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  if (digits.size() > 1 && digits[0] == '0') return -1;
  const int address = std::stoi(digits);
  return address <= 126 ? address : -1;
}

}  // namespace

std::vector<std::string> busSegments(const std::string& bus) {
  std::error_code error;
  std::filesystem::directory_iterator it(bus, error);
  if (error) throw std::runtime_error("cannot read the bus folder " + bus + ": " + error.message());
  std::vector<std::string> segments;
  for (const auto& entry : it) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    try {
      // busDeviceFile throws UsageError for a name it refuses as a segment, and that test serves
      // as the filter; other exceptions still leave the function.
      busDeviceFile(bus, name, 0);
      segments.push_back(name);
    } catch (const UsageError&) {
      // Not a segment's folder.
    }
  }
  std::sort(segments.begin(), segments.end());
  return segments;
}

void scanSegment(const std::string& bus, const std::string& segment, BusTiming timing,
                 const std::function<void(const ScannedStation&)>& onStation) {
  busDeviceFile(bus, segment, 0);  // checks the name
  const std::filesystem::path folder = std::filesystem::path(bus) / segment;
  std::vector<int> addresses;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  // An unreadable segment folder scans as empty, with no callback made.
  if (!error) {
    for (const auto& entry : it) {
      const int address = addressOfFileName(entry.path().filename().string());
      if (address >= 0 && entry.is_regular_file()) addresses.push_back(address);
    }
  }
  std::sort(addresses.begin(), addresses.end());
  for (const int address : addresses) {
    ScannedStation station;
    station.segment = segment;
    station.address = address;
    try {
      // Each station gets its own device, opened under the segment's lock and destroyed when the
      // try block ends, before the callback runs.
      LocalDevice device(busDeviceFile(bus, segment, address), busSegmentLock(bus, segment),
                         timing);
      identify(device.channel(), station);
    } catch (const std::exception& e) {
      station.answers = false;
      station.error = e.what();
    }
    onStation(station);
  }
}

}  // namespace host
