// One run of the bake: what its steps share, and the steps themselves.
#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "bake/art/icon_set.h"
#include "bake/outputs.h"
#include "bake/pictures/catalogue.h"

namespace dotloom::bake {

struct Bake {
  std::filesystem::path source;  // The project's root.
  std::chrono::sys_days today;
  Outputs outputs;
  IconSet icons;
  IconSet subjects;
  Catalogue catalogue;  // Filled by PlanPictures.
};

// A step only plans files, with Outputs::Add; they are made after the last step. New steps join the table in bake.cpp.
void PlanAssets(Bake& bake);
void PlanIcons(Bake& bake);
void PlanSamples(Bake& bake);
void PlanPictures(Bake& bake);
void PlanModels(Bake& bake);  // After PlanPictures.
void PlanLists(Bake& bake);   // After PlanPictures.
// After PlanPictures: the lists of works that the server keeps for players.
void PlanRecoveryLists(Bake& bake);
void PlanTexts(Bake& bake);
void PlanSounds(Bake& bake);
void PlanBundles(Bake& bake);
// After PlanPictures: the live-ops events of content/events, their lists, bundles and level pictures.
void PlanEvents(Bake& bake);
// The keys every holiday event's text tables must hold: those of its screens, popups and notifications, and those of
// its banner.
extern const std::set<std::string> kHolidayEventKeys;
extern const std::set<std::string> kHolidayBannerKeys;
// After PlanPictures: the themed event that ships with the game.
void PlanThemedEvent(Bake& bake);
// After PlanPictures: English must have every text that the catalogue and the banners show by key.
void CheckTexts(Bake& bake);

// A bundle of the named files; the same files give the same bytes.
Bytes Zip(const std::vector<std::pair<std::string, std::string>>& files);

// Brings `output`/data and `output`/content up to date. Throws with a message for the author of the faulty source.
Outputs::Report RunBake(const std::filesystem::path& source, const std::filesystem::path& output,
                        std::chrono::sys_days today);

}  // namespace dotloom::bake
