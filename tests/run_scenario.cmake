# Runs one scenario headless with a data folder of its own, emptied first, so that no run finds
# another run's saved game or settings (nor the player's own).
# cmake -DTESSERA=... -DSCENARIO=... -DDATA=... -DLOG=... -P run_scenario.cmake
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${TESSERA}" --headless --seed 7 --data "${DATA}" --script "${SCENARIO}"
                        --log "${LOG}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SCENARIO}: tessera ended with ${status}")
endif()
