#pragma once
// Script commands that check the board generator inside the running game:
//   expect board-valid [LEVEL]   generate LEVEL's board (default: the player's CurrentLevel)
//                                and fail unless it is a sound board
//   board N                      log the board of level N as text rows
void RegisterBoardCommands();
