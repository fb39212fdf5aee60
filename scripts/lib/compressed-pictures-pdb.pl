#!/usr/bin/env perl
# For scripts/bench-e2e.sh: a database of this product's layout whose records each hold one
# picture field (PICT), the pictures cut from the benchmark's one big image and made into
# compressed 8-bit bitmaps by netpbm's pnmtopalm.
#   compressed-pictures-pdb.pl PICTURES.ppm SIDE COUNT COMPRESSION HEADER.pdb OUT.pdb
# COMPRESSION: scanline, rle or packbits. The 78-byte header is copied from HEADER.pdb (a
# database the program wrote), its record count set to COUNT.
use strict;
use warnings;
use File::Temp qw(tempdir);

my ($ppm, $side, $count, $compression, $model, $out) = @ARGV;
die "usage: $0 PICTURES.ppm SIDE COUNT COMPRESSION HEADER.pdb OUT.pdb\n" unless defined $out;

sub slurp {
  my ($path) = @_;
  open(my $f, '<:raw', $path) or die "$path: $!\n";
  local $/;
  return scalar <$f>;
}

my $image = slurp($ppm);
$image =~ /\AP6\s+(\d+)\s+(\d+)\s+255\s/ or die "$ppm: not an 8-bit binary PPM\n";
my ($width, $pixels_at) = ($1, $+[0]);
my $across = int($width / $side);

my $scratch = tempdir(CLEANUP => 1);
my @bitmaps;
for my $i (0 .. $count - 1) {
  my ($left, $top) = (($i % $across) * $side, int($i / $across) * $side);
  my $tile = "P6\n$side $side\n255\n";
  for my $y (0 .. $side - 1) {
    $tile .= substr($image, $pixels_at + (($top + $y) * $width + $left) * 3, $side * 3);
  }
  open(my $f, '>:raw', "$scratch/tile.ppm") or die "$scratch/tile.ppm: $!\n";
  print $f $tile;
  close $f;
  my $bitmap = `pnmtopalm -depth 8 -${compression}_compression $scratch/tile.ppm`;
  die "pnmtopalm failed\n" if $? != 0;
  die "picture " . ($i + 1) . ": its bitmap of " . length($bitmap) . " bytes exceeds a field\n"
    if length($bitmap) > 32767;
  push @bitmaps, $bitmap;
}

my $header = substr(slurp($model), 0, 78);
substr($header, 76, 2) = pack('n', $count);
my $list = '';
my $bodies = '';
my $first = 78 + 8 * $count;
for my $i (0 .. $count - 1) {
  $list .= pack('NN', $first + length($bodies), $i + 1);
  my $bitmap = $bitmaps[$i];
  $bodies .= pack('n', 1) . 'PICT' . pack('nn', 5, length($bitmap)) . $bitmap;
  $bodies .= "\0" if length($bitmap) % 2;
}
open(my $f, '>:raw', $out) or die "$out: $!\n";
print $f $header, $list, $bodies;
close $f;
