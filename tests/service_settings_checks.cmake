# Runs the checks of cmake/ServiceSettings.cmake on their own, for settings that must stop the
# configure step (with a message naming the setting) and for settings that must pass.
# cmake -DSETTINGS=<cmake/ServiceSettings.cmake> -DWORK_DIR=<dir> -P service_settings_checks.cmake
cmake_minimum_required(VERSION 3.25)

function(expect outcome scheme host ca)
    execute_process(
        COMMAND ${CMAKE_COMMAND} "-DQUILLABY_SERVICE_SCHEME=${scheme}"
                "-DQUILLABY_SERVICE_HOST=${host}" "-DQUILLABY_SERVICE_CA=${ca}" -P ${SETTINGS}
        RESULT_VARIABLE result ERROR_VARIABLE message)
    set(case "scheme \"${scheme}\", host \"${host}\", CA \"${ca}\"")
    if(outcome STREQUAL "pass" AND NOT result EQUAL 0)
        message(SEND_ERROR "refused ${case}:\n${message}")
    elseif(outcome MATCHES "^QUILLABY_" AND (result EQUAL 0 OR NOT message MATCHES "${outcome}"))
        message(SEND_ERROR "accepted ${case}, or without naming ${outcome}:\n${message}")
    endif()
endfunction()

file(WRITE ${WORK_DIR}/settings-ca.pem
     "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n")
file(WRITE ${WORK_DIR}/settings-not-pem.txt "not a certificate\n")
file(WRITE ${WORK_DIR}/settings-with-key.pem
     "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n"
     "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n")

expect(pass http localhost "")
expect(pass https help.example.org:8443 ${WORK_DIR}/settings-ca.pem)
expect(pass http 127.0.0.1:8161 "")
expect(pass https "[::1]:8443" "")
expect(QUILLABY_SERVICE_SCHEME ftp localhost "")
expect(QUILLABY_SERVICE_SCHEME HTTPS localhost "")
expect(QUILLABY_SERVICE_SCHEME "" localhost "")
expect(QUILLABY_SERVICE_HOST http http://help.example.org "")
expect(QUILLABY_SERVICE_HOST http help.example.org/form "")
expect(QUILLABY_SERVICE_HOST http user@help.example.org "")
expect(QUILLABY_SERVICE_HOST http "help example.org" "")
expect(QUILLABY_SERVICE_HOST http "help.example.org?x=1" "")
expect(QUILLABY_SERVICE_HOST http "" "")
expect(QUILLABY_SERVICE_HOST http help.example.org: "")
expect(QUILLABY_SERVICE_HOST http help.example.org:0 "")
expect(QUILLABY_SERVICE_HOST http help.example.org:65536 "")
expect(QUILLABY_SERVICE_HOST http help.example.org:000000080 "")
expect(QUILLABY_SERVICE_CA https localhost ${WORK_DIR}/no-such-file.pem)
expect(QUILLABY_SERVICE_CA https localhost ${WORK_DIR}/settings-not-pem.txt)
expect(QUILLABY_SERVICE_CA https localhost ${WORK_DIR}/settings-with-key.pem)
