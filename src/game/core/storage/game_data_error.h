// What a report of bad or missing data says about it. The names are sent as text.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

enum class GDE_Type { GameConfig = 1, APIParams, ContentFile, Bundle, Library };
DOTLOOM_ENUM_NAMES(GDE_Type, GameConfig, APIParams, ContentFile, Bundle, Library)

enum class GDE_Mode {
  Main = 1,
  DailyChallenges,
  Liveops,
  Tournaments,
  TodaysGoals,
  Meta = 1001,
  Coins,
  PreparationForHoliday
};
DOTLOOM_ENUM_NAMES(GDE_Mode, Main, DailyChallenges, Liveops, Tournaments, TodaysGoals, Meta, Coins,
                   PreparationForHoliday)

enum class GDE_ErrorType {
  no_data = 1,
  parse_error,
  invalid_value,
  no_file,
  read_exception,
  write_exception,
  general_exception
};
DOTLOOM_ENUM_NAMES(GDE_ErrorType, no_data, parse_error, invalid_value, no_file, read_exception, write_exception,
                   general_exception)

}  // namespace dotloom
