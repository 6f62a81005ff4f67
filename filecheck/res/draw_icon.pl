#!/usr/bin/perl
# draw_icon.pl OUTPUT.ico
# Draws PKRverChk's icon at 16, 32 and 48 pixels: a page with a folded corner, text lines, and a
# green tick. 32-bit pixels with alpha; the AND mask is left clear.
use strict;
use warnings;

my $output = shift or die "usage: draw_icon.pl OUTPUT.ico\n";
my @sizes = (16, 32, 48);

sub draw {
  my ($n) = @_;
  my @px = map { [ (0, 0, 0, 0) x $n ] } 1 .. $n;    # rows of B,G,R,A, top row first
  my $set = sub {
    my ($x, $y, $r, $g, $b) = @_;
    return if $x < 0 || $y < 0 || $x >= $n || $y >= $n;
    @{ $px[$y] }[ 4 * $x .. 4 * $x + 3 ] = ($b, $g, $r, 255);
  };
  my $s = $n / 32;
  my ($left, $right, $top, $bottom, $fold) = map { int($_ * $s + 0.5) } (5, 25, 2, 29, 7);
  for my $y ($top .. $bottom) {
    for my $x ($left .. $right) {
      next if $x - ($right - $fold) > $y - $top;    # the folded corner is cut away
      my $edge = $x == $left || $y == $top || $y == $bottom || $x == $right
        || $x - ($right - $fold) == $y - $top;
      $set->($x, $y, $edge ? (60, 60, 90) : (255, 255, 255));
    }
  }
  for my $line (0 .. 3) {
    my $y = int((10 + 4 * $line) * $s + 0.5);
    $set->($_, $y, 40, 90, 200) for int(9 * $s + 0.5) .. int(20 * $s + 0.5);
  }
  # The tick: a short stroke down to the right, then a long one up to the right.
  my $w = $n >= 32 ? 2 : 1;
  for my $t (0 .. int(5 * $s)) {
    for my $d (0 .. $w) { $set->(int(14 * $s) + $t, int(22 * $s) + $t + $d, 20, 150, 40) }
  }
  for my $t (0 .. int(12 * $s)) {
    for my $d (0 .. $w) { $set->(int(14 * $s) + int(5 * $s) + $t, int(22 * $s) + int(5 * $s) - $t + $d, 20, 150, 40) }
  }
  return \@px;
}

my @images;
for my $n (@sizes) {
  my $px = draw($n);
  my $header = pack('VVVvvVVVVVV', 40, $n, 2 * $n, 1, 32, 0, 0, 0, 0, 0, 0);
  my $xor = join '', map { pack('C*', @{ $px->[$_] }) } reverse 0 .. $n - 1;    # bottom-up
  my $mask_row = int(($n + 31) / 32) * 4;
  my $and = "\0" x ($mask_row * $n);
  push @images, $header . $xor . $and;
}

my $offset = 6 + 16 * @sizes;
my $directory = pack('vvv', 0, 1, scalar @sizes);
for my $i (0 .. $#sizes) {
  my $n = $sizes[$i];
  $directory .= pack('CCCCvvVV', $n, $n, 0, 0, 1, 32, length $images[$i], $offset);
  $offset += length $images[$i];
}
open my $fh, '>:raw', $output or die "draw_icon.pl: cannot write $output: $!\n";
print $fh $directory, @images;
close $fh or die "draw_icon.pl: cannot write $output: $!\n";
