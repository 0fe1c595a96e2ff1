-- First script of the Lua bridge tests: the save table and a few functions.
g_user_data = { money = 100, money_total = 1000, name = "Davor" }

function add(a, b) return a + b end
function echo(...) return ... end
function nothing() end
function fail(text) error(text, 0) end

return "kept", 2
