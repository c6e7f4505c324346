#!/bin/sh
# Runs a test in a network namespace of its own when this user can make one: the loopback
# interface and one veth interface at 198.18.0.1/24 (the benchmarking range), so that the
# library's probes and broadcasts from every interface never leave this machine. The test
# sees QO_PRIVATE_NETWORK=1 there; elsewhere it runs as it is.
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null && command -v ip >/dev/null && unshare --net true 2>/dev/null; then
  exec unshare --net sh -c '
    if ! { ip link set lo up && ip link add qo0 type veth peer name qo1 &&
           ip addr add 198.18.0.1/24 dev qo0 && ip link set qo1 up && ip link set qo0 up; }; then
      echo "private_network.sh: the test network could not be set up" >&2
      exit 1
    fi
    QO_PRIVATE_NETWORK=1 exec "$@"' sh "$@"
fi
exec "$@"
