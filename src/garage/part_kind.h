#pragma once

#include <string_view>

namespace sl {

// The seven kinds of visual part the mod shop sells, in the shop's order.
enum class PartKind { Rim, Hood, Headlight, Scoop, Spoiler, RSpoiler, BodyKit };

inline constexpr PartKind kPartKinds[] = {PartKind::Rim,     PartKind::Hood,     PartKind::Headlight, PartKind::Scoop,
                                          PartKind::Spoiler, PartKind::RSpoiler, PartKind::BodyKit};

// The kind's word in the stored keys ("Rim", "Hood", ... "BodyKit").
std::string_view PartWord(PartKind kind);

}  // namespace sl
