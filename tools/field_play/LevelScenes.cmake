# Renders the opening screen of every played level of the sample campaign and writes the contact
# sheet again with those scenes first. Run at build time (cmake -P) with:
#   FIELD_PLAY, DATAGEN  the two programs
#   DATA                 the generated data folder
#   SCENES               the folder for the screens (emptied first)
#   PICTURES, CONTACT    the pictures' sheet the generator wrote, and the sheet to write
#
# The levels come in the order the first chapter of the campaign lists them, each once, as the
# campaign's level it is first listed as (chapter 0, its group, its place in the group).
cmake_minimum_required(VERSION 3.25)
file(READ "${DATA}/logic/levels/campaign.xml" campaign)
string(FIND "${campaign}" "<chapter0" start)
string(FIND "${campaign}" "</chapter0>" end)
if(start EQUAL -1 OR end EQUAL -1)
  message(FATAL_ERROR "level scenes: the campaign has no first chapter")
endif()
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${campaign}" ${start} ${length} chapter)
string(REGEX MATCHALL "<group[0-9]+ |<level[0-9]+ |level_button_id=\"[a-z0-9]+\"|fname=\"chapter1/level[0-9]+\"" tokens
  "${chapter}")
# The names the chapter's map gives the levels, by their buttons.
file(READ "${DATA}/en.xml" texts)
string(REGEX MATCH "<levels>.*</levels>" names "${texts}")

file(REMOVE_RECURSE "${SCENES}")
file(MAKE_DIRECTORY "${SCENES}")
# No clicks: the screen after the level opened is the scene as the player first sees it.
file(WRITE "${SCENES}/no-clicks.txt" "# nothing clicked\nupdate 1\n")
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{ASAN_OPTIONS} detect_leaks=0)
set(group 0)
set(place 0)
set(done "")
set(scene_arguments "")
foreach(token IN LISTS tokens)
  if(token MATCHES "^<group([0-9]+) $")
    set(group ${CMAKE_MATCH_1})
    continue()
  endif()
  if(token MATCHES "^<level([0-9]+) $")
    set(place ${CMAKE_MATCH_1})
    continue()
  endif()
  if(token MATCHES "^level_button_id=\"([a-z0-9]+)\"$")
    set(button ${CMAKE_MATCH_1})
    continue()
  endif()
  string(REGEX REPLACE "^fname=\"chapter1/(level[0-9]+)\"$" "\\1" level "${token}")
  if(level IN_LIST done)
    continue()
  endif()
  list(APPEND done ${level})
  set(screen "${SCENES}/${level}.png")
  execute_process(
    COMMAND "${FIELD_PLAY}" --data "${DATA}/.." --seed 1 --level-id 0-${group}-${place} --screenshot "${screen}"
            data/logic/levels/chapter1/${level} "${SCENES}/no-clicks.txt"
    OUTPUT_FILE "${SCENES}/${level}.log"
    ERROR_FILE "${SCENES}/${level}.log"
    RESULT_VARIABLE status)
  # The level is not won (status 1), which is expected; without its screen the run failed.
  if(NOT EXISTS "${screen}")
    file(READ "${SCENES}/${level}.log" log)
    message(FATAL_ERROR "level scenes: field_play gave no screen of ${level} (status ${status}):\n${log}")
  endif()
  set(label "${level}")
  if(names MATCHES "<${button}>([^<]+)</${button}>")
    string(APPEND label ": ${CMAKE_MATCH_1}")
  endif()
  list(APPEND scene_arguments --scene "${label}=${screen}")
endforeach()
if(done STREQUAL "")
  message(FATAL_ERROR "level scenes: the campaign's first chapter plays no level of chapter1")
endif()

execute_process(
  COMMAND "${DATAGEN}" --contact "${CONTACT}" --pictures "${PICTURES}" ${scene_arguments}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "level scenes: the contact sheet could not be written")
endif()
