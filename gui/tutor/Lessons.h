#pragma once
// Every lesson kind of the tutor.
#include "gui/tutor/TutorLesson_BadClicks.h"
#include "gui/tutor/TutorLesson_CompoundObj.h"
#include "gui/tutor/TutorLesson_DynObj.h"
#include "gui/tutor/TutorLesson_Fairy.h"
#include "gui/tutor/TutorLesson_Ghost.h"
#include "gui/tutor/TutorLesson_LightingObj.h"
#include "gui/tutor/TutorLesson_MiniGame.h"
#include "gui/tutor/TutorLesson_Obj.h"
#include "gui/tutor/TutorLesson_PanelPart.h"
#include "gui/tutor/TutorLesson_TasksList.h"
#include "gui/tutor/TutorLesson_Tip.h"
