-- First script of the screen tests: records what the program calls.
g_user_data = {}
calls = {}

local function note(text) calls[#calls + 1] = text end

function OnChangeScreenCallback(old, new) note("change " .. old .. ">" .. new) end
function SaveUserData() note("save") end

-- next_episode: a list of {id, type} pairs the test sets before a switch.
function LoadNextEpisodeScreens(id)
  note("load " .. id)
  for _, screen in ipairs(next_episode or {}) do test_add_screen(screen[1], screen[2]) end
end

function on_in() note("fade in handler") end
