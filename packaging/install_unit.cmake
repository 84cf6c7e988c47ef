# Installs one systemd unit with its ExecStart pointing at the termdesk of this installation.
# Set before including: unit (the source file), out (the file to write), bindir (absolute).
file(READ "${unit}" text)
string(REGEX REPLACE "ExecStart=[^ \n]*/termdesk" "ExecStart=${bindir}/termdesk" text "${text}")
file(WRITE "${out}" "${text}")
