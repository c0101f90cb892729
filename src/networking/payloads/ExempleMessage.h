#pragma once

#include <optional>
#include <string>
#include <tuple>

#include "io/EndianBinaryReader.h"
#include "io/EndianBinaryWriter.h"
#include "networking/SerializableData.h"

namespace Zelmor::Networking {

// An example record of two texts; nothing sends it. Both must be set before writing.
class ExempleMessage : public SerializableData {
 public:
  std::optional<std::string> mavar;
  std::optional<std::string> mavar2;

  void ToBinaryWriter(IO::EndianBinaryWriter& p_writer) const override;
  void FromBinaryReader(IO::EndianBinaryReader& p_reader) override;
  std::string ToString() const;

  friend bool operator==(const ExempleMessage& p_a, const ExempleMessage& p_b) {
    return std::tie(p_a.mavar, p_a.mavar2) == std::tie(p_b.mavar, p_b.mavar2);
  }
};

}  // namespace Zelmor::Networking
