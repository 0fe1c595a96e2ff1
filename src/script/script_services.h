// The program-wide managers as the script functions reach them: each accessor
// throws a clear crush_exception while its manager does not exist yet (the
// first script runs before the splash creates the resource sets).
#pragma once

class AudioManager;
class CursorManager;
class Player;
class ResourseManager;

AudioManager& ScriptAudio();
CursorManager& ScriptCursors();
ResourseManager& ScriptResources();
Player& ScriptPlayer();
