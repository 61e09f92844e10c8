/*
 * Switches on the objects listed in MissionInUse on each enable and passes over their earlier
 * state; nothing here switches one off again.
 */
#include "career/mission_manager.h"

#include "fx/clip_control.h"
#include "platform/core/reflection.h"

namespace sl {

void MissionManager::OnEnable() {
    for (const Ref<GameObject>& mission : MissionInUse) fx::SetActive(mission, true);
}

SL_REGISTER(MissionManager)
void MissionManager::Reflect(ClassInfo<MissionManager>& c) {
    c.Name("MissionManager").Field("MissionInUse", &MissionManager::MissionInUse);
}

}  // namespace sl
