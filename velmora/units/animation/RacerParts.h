#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velmora {

// The named part nodes a racer model is built from and its clips pose, in the order of
// the racer's rig (RacerClips::PartRig). The animator finds each by name anywhere below
// its own node, so the parts may be nested as the model likes (a head under the body,
// say); a missing part is simply left alone.
//
// How the clips read the parts:
// * "Pivot" carries the whole figure: flips, spins, hops and squash. Its origin is the
//   point the figure turns about, at the hips; its height above the animator's node is the
//   unit every positional offset is measured in, so the clips fit any model size.
// * "Body" is the torso, "Head" the head; both turn about their own origin.
// * "Arm L", "Arm R", "Leg L", "Leg R" have their origin at the shoulder or hip joint,
//   the limb hanging down (−y) from it. Left is −x, right +x; the racer faces +z.
// Poses are offsets from the rest pose the parts have when the animator binds them.
// Keep colliders off the part nodes: the animator moves them every frame.
struct RacerParts {
    // The racer's controller asset (assets/Resources/Animators/Racer.json).
    static constexpr const char* kController = "Animators/Racer";

    enum Part : std::size_t { Pivot, Body, Head, ArmLeft, ArmRight, LegLeft, LegRight, Count };

    static constexpr std::string_view kPivot = "Pivot";
    static constexpr std::string_view kBody = "Body";
    static constexpr std::string_view kHead = "Head";
    static constexpr std::string_view kArmLeft = "Arm L";
    static constexpr std::string_view kArmRight = "Arm R";
    static constexpr std::string_view kLegLeft = "Leg L";
    static constexpr std::string_view kLegRight = "Leg R";

    static constexpr std::array<std::string_view, Count> kNames = {
        kPivot, kBody, kHead, kArmLeft, kArmRight, kLegLeft, kLegRight};
};

}  // namespace velmora
