[playlist]
NumberOfEntries=2
File2=/m/b.mp3
Title2=B
File1=a.mp3
Version=2
