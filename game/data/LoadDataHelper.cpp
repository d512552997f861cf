/*
 * Each loader parses the text in its own field and replaces the rows of the matching shared table
 * in place.
 */
#include "game/data/LoadDataHelper.h"

namespace game {

bool LoadDataHelper::LoadDataHero() {
  return LoadTableText(dataHeroText, *dataHero, &DataHero::LoadDataHero);
}

bool LoadDataHelper::LoadDataEnemy() {
  return LoadTableText(dataEnemiesText, *dataEnemies, &DataEnemies::LoadDataEnemies);
}

bool LoadDataHelper::LoadDataBoss() {
  return LoadTableText(dataBossText, *dataBoss, &DataBoss::LoadDataBoss);
}

}  // namespace game
