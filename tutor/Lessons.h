#pragma once
// Every lesson kind of the tutor.
#include "tutor/TutorLesson_BadClicks.h"
#include "tutor/TutorLesson_CompoundObj.h"
#include "tutor/TutorLesson_DynObj.h"
#include "tutor/TutorLesson_Fairy.h"
#include "tutor/TutorLesson_Ghost.h"
#include "tutor/TutorLesson_Ghosts.h"
#include "tutor/TutorLesson_LightingObj.h"
#include "tutor/TutorLesson_MiniGame.h"
#include "tutor/TutorLesson_Obj.h"
#include "tutor/TutorLesson_TasksList.h"
#include "tutor/TutorLesson_Time.h"
#include "tutor/TutorLesson_Tip.h"
