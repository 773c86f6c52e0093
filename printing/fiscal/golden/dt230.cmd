V123456789   JUAN PEREZ                                 
01-00000042 05-03-2024 13:05:27                         
SALON 1    JOSE                                         
!000000100000002000PIZZA                                
 000000025000001000AGUA MINERAL                         
 000000022500001000SERVICIO                             
